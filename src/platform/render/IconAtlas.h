#pragma once
#include <string>
#include <vector>

#include "platform/render/GpuBatches.h"
#include "platform/render/IconBaker.h"
#include "platform/render/MeshShader.h"

namespace pm {

// Icons on the GPU: a 1024² atlas of 128² cells, each painted once from a
// model (IconBaker.h) with the mesh shader under a fixed studio light.
class IconAtlas : public IconPainter {
 public:
  IconAtlas(const GpuBatches& meshes, const MeshShader& shader, GLuint shadowMap)
      : meshes_(meshes), shader_(shader), shadowMap_(shadowMap) {}
  ~IconAtlas() override;
  IconAtlas(const IconAtlas&) = delete;
  IconAtlas& operator=(const IconAtlas&) = delete;

  // Needs a current context; false with a reason.
  bool Init(std::string& error);
  bool Paint(const std::vector<MeshRenderer*>& parts, const Matrix4& viewProj, Vector2& uvMin, Vector2& uvMax) override;
  // Before drawing with the atlas: mipmaps follow the cells painted since.
  void Refresh();
  GLuint texture() const { return texture_; }
  // Icons painted since the last call.
  int TakePainted();

 private:
  void DrawParts(const std::vector<MeshRenderer*>& parts, bool transparent);
  const GpuBatches& meshes_;
  const MeshShader& shader_;
  GLuint shadowMap_;
  GLuint texture_ = 0, fbo_ = 0, depth_ = 0, vao_ = 0, instances_ = 0;
  int cells_ = 0;
  int painted_ = 0;
  bool stale_ = false;  // mipmaps
  uint32_t generation_ = UINT32_MAX;
  std::vector<InstanceData> scratch_;
};

}  // namespace pm
