/*
 * Keeps mesh renderers in batches of parallel arrays, where one slot index finds the same
 * renderer's owner, instance data, sphere and version. A renderer's batch_ and slot_ point back
 * into those arrays, so both sides must change together. Pack fills a slot and marks it dirty, and
 * Sync repeats that when a node's transform version differs. Cull reads the spheres, so Sync has
 * to run first.
 */
#include "platform/render/RenderWorld.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/render/IconBaker.h"
#include "platform/render/MeshRenderer.h"

namespace pm {

BatchKey BatchKeyFor(const MeshRenderer& r) {
  // An alpha of 0.9995 still counts as opaque, while 0.99 makes the instance transparent.
  return {r.mesh(), r.color().w < 0.999f ? MaterialKind::Transparent : MaterialKind::Opaque, r.castShadows()};
}

RenderWorld::RenderWorld() {
  static uint64_t next = 0;
  id_ = ++next;
}

RenderWorld& RenderWorld::For(const Component& c) { return c.node()->scene()->engine()->GetSystem<RenderWorld>(); }

RenderWorld* RenderWorld::Current() {
  Engine* e = Engine::Current();
  return e ? e->FindSystem<RenderWorld>() : nullptr;
}

int RenderWorld::BatchFor(const BatchKey& key) {
  for (size_t i = 0; i < batches_.size(); ++i)
    if (batches_[i].key == key) return static_cast<int>(i);
  // Emptied batches stay in the list, so the indices held in batch_ remain valid, but growing it
  // can invalidate references to batches.
  batches_.emplace_back();
  batches_.back().key = key;
  return static_cast<int>(batches_.size()) - 1;
}

void RenderWorld::Add(MeshRenderer* r) {
  if (r->batch_ >= 0) return;
  int bi = BatchFor(BatchKeyFor(*r));
  RenderBatch& b = batches_[bi];
  r->batch_ = bi;
  r->slot_ = static_cast<uint32_t>(b.owners.size());
  b.owners.push_back(r);
  b.instances.emplace_back();
  b.spheres.emplace_back();
  b.versions.push_back(0);
  Pack(b, r->slot_);
}

void RenderWorld::Remove(MeshRenderer* r) {
  if (r->batch_ < 0) return;
  RenderBatch& b = batches_[r->batch_];
  uint32_t slot = r->slot_;
  uint32_t last = static_cast<uint32_t>(b.owners.size()) - 1;
  // Removing slot 0 of A, B, C moves C into slot 0, so C's slot_ must follow and the slot be
  // uploaded again.
  if (slot != last) {
    b.owners[slot] = b.owners[last];
    b.instances[slot] = b.instances[last];
    b.spheres[slot] = b.spheres[last];
    b.versions[slot] = b.versions[last];
    b.owners[slot]->slot_ = slot;
    b.MarkDirty(slot);
  }
  b.owners.pop_back();
  b.instances.pop_back();
  b.spheres.pop_back();
  b.versions.pop_back();
  // The dirty range may still reach the slot just dropped.
  if (b.dirtyEnd > b.owners.size()) b.dirtyEnd = static_cast<uint32_t>(b.owners.size());
  if (b.dirtyBegin >= b.dirtyEnd) b.ClearDirty();
  r->batch_ = -1;
}

void RenderWorld::Recolor(MeshRenderer* r) {
  if (r->batch_ < 0) return;
  RenderBatch& b = batches_[r->batch_];
  b.instances[r->slot_].color = r->color();
  b.MarkDirty(r->slot_);
}

InstanceData PackInstance(const Matrix4& m, const Vector4& color) {
  InstanceData d;
  // glm indexes m[column][row], so each row gathers one component from all four columns. A pure
  // move by 5 along x gives row0 = (1, 0, 0, 5).
  d.row0 = {m[0][0], m[1][0], m[2][0], m[3][0]};
  d.row1 = {m[0][1], m[1][1], m[2][1], m[3][1]};
  d.row2 = {m[0][2], m[1][2], m[2][2], m[3][2]};
  d.color = color;
  return d;
}

void RenderWorld::Pack(RenderBatch& b, uint32_t slot) {
  MeshRenderer* r = b.owners[slot];
  const Node* n = r->node();
  const Matrix4& m = n->localToWorld();
  b.instances[slot] = PackInstance(m, r->color());
  // The largest axis scale keeps the sphere around the mesh: scales of 1, 3 and 2 triple the
  // radius.
  float scale = std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
  b.spheres[slot] = Vector4(Vector3(m[3]), PrimitiveMesh(b.key.mesh).boundingRadius * scale);
  b.versions[slot] = n->transformVersion();
  b.MarkDirty(slot);
}

size_t RenderWorld::Sync() {
  size_t changed = 0;
  for (RenderBatch& b : batches_) {
    const size_t n = b.owners.size();
    for (size_t i = 0; i < n; ++i) {
      if (b.owners[i]->node()->transformVersion() == b.versions[i]) continue;
      Pack(b, static_cast<uint32_t>(i));
      ++changed;
    }
  }
  return changed;
}

void RenderWorld::AfterLateUpdate() { BakePendingIcons(); }

size_t RenderWorld::instanceCount() const {
  size_t n = 0;
  for (auto& b : batches_) n += b.owners.size();
  return n;
}

Frustum Frustum::FromMatrix(const Matrix4& vp) {
  Frustum f;
  auto row = [&](int i) { return Vector4(vp[0][i], vp[1][i], vp[2][i], vp[3][i]); };
  Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // Clip space keeps -w <= x <= w, so r3 + r0 and r3 - r0 are the left and right planes; y and z
  // work alike.
  Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) {
    float len = glm::length(Vector3(p[i]));
    // Unit normals make the plane test a true distance, comparable with a sphere's radius.
    f.planes[i] = len > 0 ? p[i] / len : p[i];
  }
  return f;
}

bool Frustum::Intersects(const Vector4& s) const {
  for (const Vector4& p : planes)
    if (p.x * s.x + p.y * s.y + p.z * s.z + p.w < -s.w) return false;
  return true;
}

void RenderWorld::Cull(const RenderBatch& b, const Frustum& f, uint32_t mergeGap, std::vector<InstanceRun>& out) {
  out.clear();
  const uint32_t n = static_cast<uint32_t>(b.spheres.size());
  for (uint32_t i = 0; i < n; ++i) {
    if (!f.Intersects(b.spheres[i])) continue;
    // With a mergeGap of 2 and slots 0, 1, 4 and 9 visible, slot 4 extends the first run to [0,
    // 5), while 9 starts [9, 10). The subtraction cannot wrap, because a run's end is never past
    // i.
    if (!out.empty() && i - out.back().end <= mergeGap)
      out.back().end = i + 1;
    else
      out.push_back({i, i + 1});
  }
}

}  // namespace pm
