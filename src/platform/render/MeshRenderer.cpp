/*
 * Keeps a renderer's entry in the render world in step with its mesh, colour and shadow setting.
 * Changes that affect batching remove and re-add it; others update it in place.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/Prefab.h"
#include "platform/render/RenderWorld.h"

namespace pm {

void MeshRenderer::Rebatch() {
  // A renderer that is not drawn has nothing to move; OnEnable adds it with the current values.
  if (batch_ < 0 || !world_) return;
  world_->Remove(this);
  world_->Add(this);
}

void MeshRenderer::SetMesh(MeshKind m) {
  if (m == mesh_) return;
  mesh_ = m;
  Rebatch();
}

void MeshRenderer::SetColor(const Vector4& c) {
  // Alpha from 0.999 up counts as opaque. Going from 1 to 0.5 changes the batch; from 0.5 to 0.3
  // only recolours.
  bool wasTransparent = color_.w < 0.999f;
  color_ = c;
  if (wasTransparent != (c.w < 0.999f))
    Rebatch();
  else if (world_)
    world_->Recolor(this);
}

void MeshRenderer::SetCastShadows(bool on) {
  if (on == castShadows_) return;
  castShadows_ = on;
  Rebatch();
}

void MeshRenderer::OnEnable() {
  world_ = &RenderWorld::For(*this);
  world_->Add(this);
}

void MeshRenderer::OnDisable() {
  if (world_) world_->Remove(this);
}

void MeshRenderer::Deserialize(PrefabReader& r) {
  std::string name;
  if (r.Get("mesh", name)) {
    if (auto k = MeshKindByName(name))
      SetMesh(*k);
    else
      r.Error(std::string("mesh: unknown mesh \"") + name + "\" (one of: " + MeshKindNames() + ")");
  }
  Vector4 c;
  if (r.Get("color", c)) SetColor(c);
  bool cast;
  if (r.Get("castShadows", cast)) SetCastShadows(cast);
}

}  // namespace pm
