#pragma once

namespace panmire {

// `sheet ID RANGE`: runs the sheet reader once (token, then the range of
// sheet ID) against the settings' or --sheet-url's service, driven by a node
// of the active scene, and writes a dump line (label "sheet") with
// "sheet": {"id", "range", "rows": [...] or null when nothing came}.
void RegisterSheetCommand();

}  // namespace panmire
