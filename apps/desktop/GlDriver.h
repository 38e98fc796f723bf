#pragma once

namespace panmire {

// Sanitizer builds: keeps Mesa's software driver loaded to the end of the
// process. The EGL and GLX loaders unload it when the context goes (at
// glfwTerminate, eglTerminate), before the leak checker runs; the blocks the
// driver keeps in its own globals would then read as leaks from an unknown
// module. Kept loaded, they are still checked, and reachable. Does nothing in
// other builds.
void KeepGlDriverLoaded();

}  // namespace panmire
