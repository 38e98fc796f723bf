/*
 * Sets up a 2D texture in one call: storage, pixels, filters and clamping. Only mip level 0 is
 * filled.
 */
#include "platform/render/GlTexture.h"

namespace pm {

void DefineTexture(GLuint texture, GLenum internalFormat, int width, int height, GLenum format, GLenum type,
                   const void* pixels, GLenum minFilter) {
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows of one-byte pixels are not padded to four bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, format, type, pixels);
  // The alignment is context state, not texture state, so the GL default of 4 is put back for
  // later uploads.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // A mipmap filter here needs the caller to generate the mipmaps before sampling.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace pm
