#pragma once
#include <functional>

namespace pm {

// The recording of this session, for a bug report (the runner's --record,
// the page's ?record): the settings panel offers it when there is one. The
// shell says how it reaches the player: the web page downloads it; on the
// desktop it is the --record file itself.
struct SessionDownload {
  // Hands the recording so far to the player; false when there is none or
  // it could not be handed over.
  std::function<bool()> offer;
  bool available() const { return static_cast<bool>(offer); }
};

}  // namespace pm
