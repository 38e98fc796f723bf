#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pm {

// Text in the world (station labels, signs). It lies in the node's XY plane
// and reads from the node's back (-Z side, where a camera looking along +Z
// sees it), or turns to face the camera with `billboard`. Prefab fields:
// text, size (world height of a line), color, align ("left", "center",
// "right"), valign ("top", "middle", "bottom"), billboard, outlineColor,
// outlineWidth (0..0.4 of the glyph height).
class TextMesh : public Component {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string t);
  float size() const { return size_; }
  void SetSize(float s);
  const Vector4& color() const { return color_; }
  void SetColor(const Vector4& c);
  int hAlign() const { return hAlign_; }
  int vAlign() const { return vAlign_; }
  void SetAlignment(int h, int v);
  bool billboard() const { return billboard_; }
  void SetBillboard(bool on);
  const Vector4& outlineColor() const { return outlineColor_; }
  float outlineWidth() const { return outlineWidth_; }
  void SetOutline(const Vector4& c, float width);
  // Left out of the picture while set (something drawn over it would cover it).
  bool hidden() const { return hidden_; }
  void SetHidden(bool on);
  // Bumped by every setter (the renderer rebuilds the geometry).
  uint32_t contentVersion() const { return version_; }

  void OnEnable() override;
  void OnDisable() override;
  void Deserialize(PrefabReader& r) override;
  bool onlyDraws() const override { return true; }

 private:
  std::string text_;
  float size_ = 0.5f;
  Vector4 color_{1, 1, 1, 1};
  Vector4 outlineColor_{0, 0, 0, 1};
  float outlineWidth_ = 0;
  int hAlign_ = 0, vAlign_ = 0;
  bool billboard_ = false;
  bool hidden_ = false;
  uint32_t version_ = 1;
};

}  // namespace pm
