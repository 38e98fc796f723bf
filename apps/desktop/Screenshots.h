#pragma once
#include <string>
#include <vector>

namespace panmire {

class Runner;

// The `screenshot FILE` command in rendering shells: files asked for before
// a frame are written from that frame's pixels.
class Screenshots {
 public:
  // Installs the runner's screenshot hook.
  void Attach(Runner& runner);
  bool pending() const { return !files_.empty(); }
  // Writes every pending file from the bound read framebuffer; a failure
  // ends the run with an error.
  void Capture(Runner& runner, int width, int height);

 private:
  std::vector<std::string> files_;
};

}  // namespace panmire
