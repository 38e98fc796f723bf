#pragma once

// The dump's sections for the outside services the game uses: "store" (the
// store's sheet, pending purchases and owned products), "reminders" (the
// schedule worked out when the game last left the foreground) and "links"
// (the outside pages opened).
void RegisterServicesDump();
