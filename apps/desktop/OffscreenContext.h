#pragma once
#include <string>

#include "platform/render/Gl.h"

namespace panmire {

// A GL ES 3 context without any display (EGL surfaceless, Mesa), drawing
// into a multisampled framebuffer of a fixed size.
class OffscreenContext {
 public:
  OffscreenContext() = default;
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  bool Create(int width, int height, std::string& error);
  GLuint drawFramebuffer() const { return msaaFbo_ ? msaaFbo_ : resolveFbo_; }
  // Resolves the samples and binds the result for reading pixels.
  void BindForReading();
  int width() const { return width_; }
  int height() const { return height_; }
  std::string renderer() const;

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
  GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  GLuint resolveFbo_ = 0, resolveColor_ = 0, resolveDepth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace panmire
