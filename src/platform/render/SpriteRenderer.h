#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pm {

// A flat picture in the world (icons on signs): a square of side `size`
// in the node's XY plane (or facing the camera with `billboard`), drawn
// with a sprite by name (see Sprites). Prefab fields: sprite, size, color,
// billboard.
class SpriteRenderer : public Component {
 public:
  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string name);
  float size() const { return size_; }
  void SetSize(float s);
  const Vector4& color() const { return color_; }
  void SetColor(const Vector4& c);
  bool billboard() const { return billboard_; }
  void SetBillboard(bool on);
  uint32_t contentVersion() const { return version_; }

  void OnEnable() override;
  void OnDisable() override;
  void Deserialize(PrefabReader& r) override;
  bool onlyDraws() const override { return true; }

 private:
  std::string sprite_;
  float size_ = 1;
  Vector4 color_{1, 1, 1, 1};
  bool billboard_ = false;
  uint32_t version_ = 1;
};

}  // namespace pm
