#pragma once

namespace panmire {

// `store approve|decline|pending|complete [approve|decline]` (the test
// store's sheet and its pending purchases) and `focus lost|back` (the app
// leaving the foreground and coming back).
void RegisterServiceCommands();

}  // namespace panmire
