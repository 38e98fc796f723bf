/*
 * Holds the look of a sprite in the world and keeps it listed in the RenderWorld while enabled.
 * Setters raise the content version, so comparing it reveals a change; only SetSprite skips an
 * equal value.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/engine/Prefab.h"
#include "platform/render/RenderWorld.h"

namespace pm {

void SpriteRenderer::SetSprite(std::string name) {
  if (name == sprite_) return;
  sprite_ = std::move(name);
  ++version_;
}
void SpriteRenderer::SetSize(float s) {
  size_ = s;
  ++version_;
}
void SpriteRenderer::SetColor(const Vector4& c) {
  color_ = c;
  ++version_;
}
void SpriteRenderer::SetBillboard(bool on) {
  billboard_ = on;
  ++version_;
}

void SpriteRenderer::OnEnable() { RenderWorld::For(*this).sprites.Add(this); }
void SpriteRenderer::OnDisable() { RenderWorld::For(*this).sprites.Remove(this); }

// A field that Get does not find keeps its current value.
void SpriteRenderer::Deserialize(PrefabReader& r) {
  std::string s;
  if (r.Get("sprite", s)) SetSprite(s);
  float f;
  if (r.Get("size", f)) SetSize(f);
  Vector4 c;
  if (r.Get("color", c)) SetColor(c);
  bool b;
  if (r.Get("billboard", b)) SetBillboard(b);
}

}  // namespace pm
