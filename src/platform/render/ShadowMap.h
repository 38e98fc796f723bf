#pragma once
#include <string>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/GpuBatches.h"

namespace pm {

// Shadows: a square depth map drawn from the sun over the opaque shadow
// casters, read by the mesh shader with hardware-compared filtered lookups.
class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Needs a current context; false with a reason.
  bool Init(int resolution, std::string& error);
  // Leaves the shadow map's framebuffer bound.
  void Draw(GpuBatches& gpu, const std::vector<RenderBatch>& batches, const Matrix4& lightViewProj, uint32_t mergeGap,
            RenderStats& stats);
  GLuint texture() const { return texture_; }
  int resolution() const { return size_; }

 private:
  GlProgram depth_;
  GLint lightViewProj_ = -1;
  GLuint texture_ = 0, fbo_ = 0;
  int size_ = 0;
};

}  // namespace pm
