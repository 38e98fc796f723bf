/*
 * Picks the run loop for the chosen mode, falling back to the headless one, and keeps a null audio
 * output alive for the length of offscreen and headless runs.
 */
#include "headless/Shells.h"

#include "headless/Runner.h"
#include "platform/audio/AudioOutput.h"

#ifdef PANMIRE_DESKTOP
#include "desktop/DesktopShells.h"
#endif

namespace panmire {

int RunShell(Runner& runner) {
#ifdef PANMIRE_DESKTOP
  if (runner.options().mode == Mode::Window) return RunWindow(runner);
  if (runner.options().mode == Mode::Offscreen) {
    pm::AudioOutput silent(pm::AudioOutput::Kind::Null);
    return RunOffscreen(runner);
  }
#endif
  pm::AudioOutput silent(pm::AudioOutput::Kind::Null);
  runner.StartProcessState();
  return runner.RunHeadless();
}

}  // namespace panmire
