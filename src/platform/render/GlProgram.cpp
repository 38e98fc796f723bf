/*
 * Turns a pair of shader source strings into a linked GL program and logs the driver's message
 * when a stage fails to compile or link. Build compiles both stages through Compile, links them
 * and keeps the program id only on success. The destructor frees that id, so it has to run while
 * the GL context is still current.
 */
#include "platform/render/GlProgram.h"

#include <vector>

#include "platform/engine/Log.h"

namespace pm {
namespace {
GLuint Compile(const char* name, GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one byte is reserved, so an empty driver log still gives a zero-terminated string
    // to print.
    std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    Log::Error("Renderer: shader ", name, (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)"),
               " does not compile: ", log.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vs, const char* fs) {
  GLuint v = Compile(name, GL_VERTEX_SHADER, vs);
  GLuint f = Compile(name, GL_FRAGMENT_SHADER, fs);
  // Both stages are compiled before this test, so one run reports the errors of both.
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, v);
  glAttachShader(id_, f);
  glLinkProgram(id_);
  // An attached shader is only marked for deletion here; GL frees it together with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
    glGetProgramInfoLog(id_, len, nullptr, log.data());
    Log::Error("Renderer: shader ", name, " does not link: ", log.data());
    glDeleteProgram(id_);
    // Back to zero, so the destructor does not delete the program a second time.
    id_ = 0;
    return false;
  }
  return true;
}

GLint GlProgram::Locate(const char* uniformName) const { return glGetUniformLocation(id_, uniformName); }

}  // namespace pm
