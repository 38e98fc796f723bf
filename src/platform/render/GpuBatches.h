#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/Gl.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderStats.h"
#include "platform/render/RenderWorld.h"

namespace pm {

// Batches and instancing: the primitive meshes on the GPU, and one instance
// buffer per render batch, refreshed over the batch's dirty slot range only.
// Each batch draws as one instanced call per visible run.
class GpuBatches {
 public:
  // Which batches a pass draws.
  enum class Set : uint8_t { ShadowCasters, Opaque, Transparent };

  GpuBatches() = default;
  ~GpuBatches();
  GpuBatches(const GpuBatches&) = delete;
  GpuBatches& operator=(const GpuBatches&) = delete;

  // Needs a current context.
  void Init();
  // The batches of another world follow (an engine restart): start over.
  void Release();
  void Upload(std::vector<RenderBatch>& batches, RenderStats& stats);
  // With the pass's program in use.
  void Draw(const std::vector<RenderBatch>& batches, Set set, const Frustum& frustum, uint32_t mergeGap,
            RenderStats& stats);

  // For other instanced draws (icons): binds the mesh's corners as attribute
  // 0 and its indices to the bound vertex array.
  void BindMesh(MeshKind kind) const;
  GLsizei indexCount(MeshKind kind) const { return indices_[static_cast<size_t>(kind)]; }

 private:
  struct Batch {
    GLuint vao = 0, instances = 0;
    uint32_t capacity = 0;
    int64_t boundOffset = -1;
  };
  void DrawBatch(const RenderBatch& b, Batch& g, const Frustum& frustum, uint32_t mergeGap, RenderStats& stats);

  bool ready_ = false;
  GLuint vbo_[kMeshKindCount] = {};
  GLuint ibo_[kMeshKindCount] = {};
  GLsizei indices_[kMeshKindCount] = {};
  std::vector<Batch> batches_;
  std::vector<InstanceRun> runs_;
};

// Points the instance attributes (2..5: three model rows and the colour) of
// the bound vertex array at instance `first` of the bound array buffer.
void SetInstanceAttributes(int64_t first);
// Makes attributes 2..5 advance once per instance.
void EnableInstanceAttributes();

}  // namespace pm
