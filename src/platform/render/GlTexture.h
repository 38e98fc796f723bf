#pragma once
#include "platform/render/Gl.h"

namespace pm {

// Gives `texture` its storage and pixels (null: undefined) with linear
// magnification, `minFilter` for minification and clamped edges; leaves it
// bound to GL_TEXTURE_2D.
void DefineTexture(GLuint texture, GLenum internalFormat, int width, int height, GLenum format, GLenum type,
                   const void* pixels, GLenum minFilter);

}  // namespace pm
