#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"
#include "platform/render/ComponentList.h"
#include "platform/render/Primitives.h"

namespace pm {

class Camera;
class Component;
class Light;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class TextMesh;

enum class MaterialKind : uint8_t { Opaque, Transparent };

// What decides which draw call an instance joins.
struct BatchKey {
  MeshKind mesh = MeshKind::Box;
  MaterialKind material = MaterialKind::Opaque;
  bool castShadows = true;
  bool operator==(const BatchKey&) const = default;
};
BatchKey BatchKeyFor(const MeshRenderer& r);

// Per-instance data as the GPU reads it: the affine model matrix as three
// rows, then the colour.
struct InstanceData {
  Vector4 row0, row1, row2;
  Vector4 color;
};
static_assert(sizeof(InstanceData) == 64);
InstanceData PackInstance(const Matrix4& localToWorld, const Vector4& color);

// A contiguous range of instances to draw.
struct InstanceRun {
  uint32_t begin, end;
};

// All instances of one mesh and material. Slots are stable while a
// renderer stays enabled; removal moves the last instance into the hole.
struct RenderBatch {
  BatchKey key;
  std::vector<InstanceData> instances;
  std::vector<MeshRenderer*> owners;
  std::vector<uint32_t> versions;  // transform version packed into the slot
  std::vector<Vector4> spheres;    // world bounding sphere (centre, radius)
  // Slots changed since the GPU copy was last refreshed: [dirtyBegin, dirtyEnd).
  uint32_t dirtyBegin = UINT32_MAX, dirtyEnd = 0;
  void MarkDirty(uint32_t slot) {
    dirtyBegin = std::min(dirtyBegin, slot);
    dirtyEnd = std::max(dirtyEnd, slot + 1);
  }
  bool dirty() const { return dirtyBegin < dirtyEnd; }
  void ClearDirty() {
    dirtyBegin = UINT32_MAX;
    dirtyEnd = 0;
  }
  size_t size() const { return owners.size(); }
};

// View volume as six planes (inside: dot(n, p) + d >= 0).
struct Frustum {
  Vector4 planes[6];
  static Frustum FromMatrix(const Matrix4& viewProjection);
  bool Intersects(const Vector4& sphere) const;
};

// What one engine draws: every enabled mesh renderer, grouped into
// batches, and the enabled cameras, lights, labels, sprites and particle
// systems. Components add themselves when enabled, so drawing never
// searches the scene.
class RenderWorld : public System {
 public:
  RenderWorld();
  // The world of the engine `c` lives in (made on first use).
  static RenderWorld& For(const Component& c);
  // The current engine's world; null before anything drawable was enabled.
  static RenderWorld* Current();
  // Differs between any two worlds ever made (the GPU side follows it).
  uint64_t id() const { return id_; }

  ComponentList<Camera> cameras;  // in increasing depth
  ComponentList<Light> lights;
  ComponentList<TextMesh> texts;
  ComponentList<SpriteRenderer> sprites;
  ComponentList<ParticleSystem> particles;

  void Add(MeshRenderer* r);
  void Remove(MeshRenderer* r);
  // The renderer's colour changed: only its slot is rewritten.
  void Recolor(MeshRenderer* r);
  // Re-packs every instance whose node moved since the last call.
  // Returns how many slots were rewritten.
  size_t Sync();
  // End of the engine frame: icons asked for are baked (IconBaker.h).
  void AfterLateUpdate() override;

  std::vector<RenderBatch>& batches() { return batches_; }
  const std::vector<RenderBatch>& batches() const { return batches_; }
  size_t instanceCount() const;

  // Visible runs of one batch; gaps of up to `mergeGap` hidden instances are
  // drawn anyway to keep the number of draw calls down.
  static void Cull(const RenderBatch& batch, const Frustum& f, uint32_t mergeGap, std::vector<InstanceRun>& out);

 private:
  int BatchFor(const BatchKey& key);
  void Pack(RenderBatch& b, uint32_t slot);
  std::vector<RenderBatch> batches_;
  uint64_t id_;
};

}  // namespace pm
