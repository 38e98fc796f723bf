#pragma once

namespace panmire {
class Runner;
// `--offscreen WxH`: renders every frame without a display; runs as fast as it can.
int RunOffscreen(Runner& runner);
// `--window`: a GLFW window in real time (scaled by --speed).
int RunWindow(Runner& runner);
}  // namespace panmire
