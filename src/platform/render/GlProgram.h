#pragma once
#include <string>

#include "platform/render/Gl.h"

namespace pm {

// A linked shader program. Compile errors are logged with the shader's name.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
  GLuint id() const { return id_; }
  GLint Uniform(const char* uniformName) const;
  void Use() const { glUseProgram(id_); }

 private:
  GLuint id_ = 0;
};

}  // namespace pm
