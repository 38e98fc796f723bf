/*
 * Holds the state of a world label and counts its changes: setters bump `version_`, which tells
 * the drawing side to rebuild the geometry. Enabling and disabling only enter the label in its
 * engine's RenderWorld or take it out.
 */
#include "platform/render/TextMesh.h"

#include "platform/services/Localization.h"

#include "platform/engine/Prefab.h"
#include "platform/render/RenderWorld.h"

namespace pm {

void TextMesh::SetText(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  ++version_;
}
void TextMesh::SetSize(float s) {
  size_ = s;
  ++version_;
}
void TextMesh::SetColor(const Vector4& c) {
  color_ = c;
  ++version_;
}
void TextMesh::SetAlignment(int h, int v) {
  hAlign_ = std::clamp(h, -1, 1);
  vAlign_ = std::clamp(v, -1, 1);
  ++version_;
}
void TextMesh::SetBillboard(bool on) {
  billboard_ = on;
  ++version_;
}
void TextMesh::SetOutline(const Vector4& c, float width) {
  outlineColor_ = c;
  outlineWidth_ = std::clamp(width, 0.0f, 0.4f);
  ++version_;
}

void TextMesh::SetHidden(bool on) {
  // Setting the same value again costs no rebuild.
  if (on == hidden_) return;
  hidden_ = on;
  ++version_;
}

void TextMesh::OnEnable() { RenderWorld::For(*this).texts.Add(this); }
void TextMesh::OnDisable() { RenderWorld::For(*this).texts.Remove(this); }

void TextMesh::Deserialize(PrefabReader& r) {
  std::string s = text_, term;
  // The single `|` is deliberate: both reads run, where `||` would skip the caption once "text"
  // was found.
  if (r.Get("text", s) | Localization::ReadCaption(r, term, s)) SetText(s);
  float f;
  if (r.Get("size", f)) SetSize(f);
  Vector4 c;
  if (r.Get("color", c)) SetColor(c);
  int h = hAlign_, v = vAlign_, index;
  // Indices 0, 1, 2 become -1, 0, 1, so "right" gives 1; an absent field keeps the current
  // alignment.
  if (r.GetEnumIndex("align", index, {"left", "center", "right"})) h = index - 1;
  if (r.GetEnumIndex("valign", index, {"bottom", "middle", "top"})) v = index - 1;
  SetAlignment(h, v);
  bool b;
  if (r.Get("billboard", b)) SetBillboard(b);
  Vector4 oc = outlineColor_;
  float ow = outlineWidth_;
  r.Get("outlineColor", oc);
  r.Get("outlineWidth", ow);
  SetOutline(oc, ow);
}

}  // namespace pm
