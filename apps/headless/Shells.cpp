#include "headless/Shells.h"

#include <iostream>

#include "headless/Runner.h"

namespace panmire {

int RunShell(Runner& runner) {
  if (runner.options().mode != Mode::Headless) {
    std::cerr << "panmire: this build has no window or offscreen shell yet; use --headless\n";
    return 2;
  }
  runner.StartProcessState();
  return runner.RunHeadless();
}

}  // namespace panmire
