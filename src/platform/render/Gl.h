#pragma once
// OpenGL ES 3.0 (native through Mesa, WebGL 2 under Emscripten).
#include <GLES3/gl3.h>
