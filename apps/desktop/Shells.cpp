/*
 * Hands the runner to the window or offscreen loop by mode, else runs it headless; the last two
 * keep a null audio output alive until they return.
 */
#include "desktop/Shells.h"

#include "desktop/DesktopShells.h"
#include "headless/Runner.h"
#include "platform/audio/AudioOutput.h"

namespace panmire {

int RunShell(Runner& runner) {
  if (runner.options().mode == Mode::Window) return RunWindow(runner);
  if (runner.options().mode == Mode::Offscreen) {
    pm::AudioOutput silent(pm::AudioOutput::Kind::Null);
    return RunOffscreen(runner);
  }
  pm::AudioOutput silent(pm::AudioOutput::Kind::Null);
  runner.StartProcessState();
  return runner.RunHeadless();
}

}  // namespace panmire
