#pragma once

namespace panmire {

// Script commands for the boosts, the panels and the lucky wheel: `pickup`,
// `panel`, `type`, `wheel` and `spin`. Each goes through the joystick or the
// panel's own buttons, as a finger would.
void RegisterMetaCommands();

}  // namespace panmire
