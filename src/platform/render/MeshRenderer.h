#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Primitives.h"

namespace pm {

class RenderWorld;

// Draws one primitive with a flat colour; the node's transform gives its
// size. Prefab form:
//   {"type": "MeshRenderer", "mesh": "box", "color": "#ff8800", "castShadows": true}
// A colour with alpha below 1 is drawn see-through (after the opaque pass).
class MeshRenderer : public Component {
 public:
  MeshKind mesh() const { return mesh_; }
  const Vector4& color() const { return color_; }
  bool castShadows() const { return castShadows_; }
  void SetMesh(MeshKind m);
  void SetColor(const Vector4& c);
  void SetCastShadows(bool on);

  void OnEnable() override;
  void OnDisable() override;
  void Deserialize(PrefabReader& r) override;
  bool onlyDraws() const override { return true; }

  // Where the render world keeps this renderer's instance (-1: not drawn).
  int batchIndex() const { return batch_; }
  uint32_t slot() const { return slot_; }

 private:
  friend class RenderWorld;
  void Rebatch();
  RenderWorld* world_ = nullptr;
  MeshKind mesh_ = MeshKind::Box;
  Vector4 color_{1, 1, 1, 1};
  bool castShadows_ = true;
  int batch_ = -1;
  uint32_t slot_ = 0;
};

}  // namespace pm
