/*
 * Keeps GPU copies of the primitive meshes and of the instances of each render batch, and draws
 * them instanced. Init uploads the meshes, Upload brings the instance buffers up to date, and Draw
 * then culls and draws, so the calls must come in that order. GPU batch i belongs to render batch
 * i through its index alone, which is why Release has to run before the batches of a different
 * world arrive.
 */
#include "platform/render/GpuBatches.h"

#include <algorithm>

namespace pm {
namespace {
constexpr GLsizei kInstanceStride = sizeof(InstanceData);
}  // namespace

void SetInstanceAttributes(int64_t first) {
  // GL takes the byte offset into the bound buffer in the form of a pointer. Instance 10 starts at
  // 10 * kInstanceStride, and its four vectors go to attributes 2, 3, 4 and 5.
  const char* base = reinterpret_cast<const char*>(static_cast<intptr_t>(first * kInstanceStride));
  for (int i = 0; i < 4; ++i)
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, kInstanceStride, base + i * sizeof(Vector4));
}

void EnableInstanceAttributes() {
  for (int i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(2 + i);
    glVertexAttribDivisor(2 + i, 1);
  }
}

GpuBatches::~GpuBatches() {
  // Without Init there are no GL objects, and perhaps no context to delete them in.
  if (!ready_) return;
  Release();
  glDeleteBuffers(kMeshKindCount, vbo_);
  glDeleteBuffers(kMeshKindCount, ibo_);
}

void GpuBatches::Init() {
  glGenBuffers(kMeshKindCount, vbo_);
  glGenBuffers(kMeshKindCount, ibo_);
  for (size_t k = 0; k < kMeshKindCount; ++k) {
    IndexedMesh m = ShareCorners(PrimitiveMesh(static_cast<MeshKind>(k)));
    glBindBuffer(GL_ARRAY_BUFFER, vbo_[k]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.positions.size() * sizeof(Vector3)), m.positions.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_[k]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint16_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    indices_[k] = static_cast<GLsizei>(m.indices.size());
  }
  // The index binding belongs to the bound vertex array, so it is cleared rather than left
  // pointing at the last mesh.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  ready_ = true;
}

void GpuBatches::Release() {
  for (Batch& g : batches_) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.instances);
  }
  batches_.clear();
}

void GpuBatches::BindMesh(MeshKind kind) const {
  const size_t k = static_cast<size_t>(kind);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_[k]);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_[k]);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
}

void GpuBatches::Upload(std::vector<RenderBatch>& batches, RenderStats& stats) {
  // Adds GPU batches for the new indices only. The mesh is wired into the vertex array here, once,
  // so the batch at an index must keep its mesh kind until Release.
  while (batches_.size() < batches.size()) {
    Batch g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.instances);
    glBindVertexArray(g.vao);
    BindMesh(batches[batches_.size()].key.mesh);
    // BindMesh leaves the mesh's vertex buffer bound. Attribute 0 has already recorded that
    // buffer, so binding another one here does not disturb it.
    glBindBuffer(GL_ARRAY_BUFFER, g.instances);
    EnableInstanceAttributes();
    batches_.push_back(g);
  }
  for (size_t i = 0; i < batches.size(); ++i) {
    RenderBatch& b = batches[i];
    Batch& g = batches_[i];
    const uint32_t n = static_cast<uint32_t>(b.size());
    if (n > g.capacity) {
      // Grows by half to avoid a reallocation for each added instance: 10 instances reserve 64,
      // 100 reserve 150.
      g.capacity = std::max<uint32_t>(64, n + n / 2);
      glBindBuffer(GL_ARRAY_BUFFER, g.instances);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.capacity) * kInstanceStride, nullptr, GL_DYNAMIC_DRAW);
      // glBufferData dropped the old contents, so all slots must be sent again, not just the
      // changed ones. The buffer name stays the same, so the attribute pointers in the vertex
      // array remain valid.
      b.dirtyBegin = 0;
      b.dirtyEnd = n;
    }
    if (b.dirty() && n > 0) {
      // Cut to the live count, so the copy does not read past the instances when the dirty range
      // ends beyond them.
      const uint32_t end = std::min(b.dirtyEnd, n);
      glBindBuffer(GL_ARRAY_BUFFER, g.instances);
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(b.dirtyBegin) * kInstanceStride,
                      static_cast<GLsizeiptr>(end - b.dirtyBegin) * kInstanceStride, b.instances.data() + b.dirtyBegin);
      stats.bytesUploaded += static_cast<size_t>(end - b.dirtyBegin) * kInstanceStride;
    }
    b.ClearDirty();
  }
}

void GpuBatches::Draw(const std::vector<RenderBatch>& batches, Set set, const Frustum& frustum, uint32_t mergeGap,
                      RenderStats& stats) {
  for (size_t i = 0; i < batches.size(); ++i) {
    const BatchKey& key = batches[i].key;
    // See-through batches cast no shadow, even when their key asks for one.
    const bool wanted = set == Set::ShadowCasters ? key.castShadows && key.material == MaterialKind::Opaque
                        : set == Set::Opaque      ? key.material == MaterialKind::Opaque
                                                  : key.material == MaterialKind::Transparent;
    if (wanted) DrawBatch(batches[i], batches_[i], frustum, mergeGap, stats);
  }
}

void GpuBatches::DrawBatch(const RenderBatch& b, Batch& g, const Frustum& frustum, uint32_t mergeGap,
                           RenderStats& stats) {
  if (b.size() == 0) return;
  // runs_ is scratch space shared by all batches; it is valid only until the next DrawBatch.
  RenderWorld::Cull(b, frustum, mergeGap, runs_);
  if (runs_.empty()) return;
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.instances);
  const GLsizei indices = indexCount(b.key.mesh);
  for (const InstanceRun& r : runs_) {
    // ES 3.0 has no base-instance draw, so a run that starts at slot 40 is reached by moving the
    // attribute pointers there. The vertex array remembers them, so a batch whose run starts at
    // the same slot as its last draw skips the calls.
    if (g.boundOffset != r.begin) {
      SetInstanceAttributes(r.begin);
      g.boundOffset = r.begin;
    }
    glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(r.end - r.begin));
    ++stats.drawCalls;
    stats.instancesDrawn += static_cast<int>(r.end - r.begin);
  }
}

}  // namespace pm
