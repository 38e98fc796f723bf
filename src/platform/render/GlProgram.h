#pragma once
#include <string>

#include "platform/render/Gl.h"

namespace pm {

// A linked shader program. Compile errors are logged with the shader's name.
// Uniform locations are looked up once, after linking, by the pass that owns
// the program (on WebGL every lookup is a call into JavaScript).
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
  GLuint id() const { return id_; }
  // -1 when the shader does not use the uniform (setting -1 does nothing).
  GLint Locate(const char* uniformName) const;
  void Use() const { glUseProgram(id_); }

 private:
  GLuint id_ = 0;
};

}  // namespace pm
