#pragma once

// Adds the avatar ("player") and the current map ("map") to every dump line.
void RegisterGameDump();
