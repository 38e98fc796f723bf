/*
 * Steps the runner by one fixed frame interval per pass and draws the result into an
 * OffscreenContext, so game time does not depend on how long drawing takes. Screenshots asked for
 * during a frame are taken right after it is drawn. Set-up failures return 2, and otherwise the
 * runner's Finish() gives the status.
 */
#include <iostream>

#include "desktop/DesktopShells.h"
#include "desktop/OffscreenContext.h"
#include "desktop/Screenshots.h"
#include "headless/Runner.h"
#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"

namespace panmire {

int RunOffscreen(Runner& runner) {
  const Options& o = runner.options();
  OffscreenContext context;
  std::string error;
  if (!context.Create(o.width, o.height, error)) {
    std::cerr << "panmire: --offscreen: " << error << "\n";
    return 2;
  }
  // Declared after the context, so it is destroyed first, while the context is still current.
  pm::Renderer renderer;
  if (!renderer.Init(error)) {
    std::cerr << "panmire: --offscreen: " << error << "\n";
    return 2;
  }
  pm::Log::Info("offscreen: ", o.width, "x", o.height, " on ", context.renderer());
  Screenshots shots;
  shots.Attach(runner);
  runner.StartProcessState();
  const bool scripted = !o.script.empty();
  while (runner.Frame(runner.frameInterval())) {
    renderer.Render(o.width, o.height, context.drawFramebuffer());
    if (shots.pending()) {
      context.BindForReading();
      shots.Capture(runner, o.width, o.height);
    }
    if (runner.failed()) break;
    // The end of a script stops the run unless `until` is set, in which case the frames go on.
    if (scripted && runner.scriptDone() && !o.until) break;
  }
  return runner.Finish();
}

}  // namespace panmire
