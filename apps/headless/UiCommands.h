#pragma once

namespace panmire {

// `joy DEG AMOUNT S`, `walk X Z` and `click PATH`: the UI driven through real
// pointer events.
void RegisterUiCommands();

}  // namespace panmire
