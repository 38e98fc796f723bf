#pragma once

// Adds the avatar ("player"), the current map ("map") and the HUD's buttons
// and toasts ("ui") to every dump line.
void RegisterGameDump();
