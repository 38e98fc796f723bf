/*
 * Turns the world's labels, sprites and particles into quads. Build hashes the versions of the
 * labels, sprites and their nodes, and refills the batch only when the hash differs from the last
 * one: labels first, then sprites. BuildParticleQuads keeps no hash and refills its batch at each
 * call. WorldTextScreenRect lays one label out again and projects its corners, so its axes and
 * layout parameters must stay the same as those in AddLabels.
 */
#include "platform/render/WorldQuads.h"

#include <cstring>

#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/render/TextMesh.h"

namespace pm {
namespace {

// The running hash also enters the added term, so the order of values matters: two items swapping
// versions generally give another signature.
uint64_t Mix(uint64_t h, uint64_t v) { return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2)); }

// Copies the raw bits, so the signature compares rotations exactly, with no tolerance.
uint64_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// The quad's axes: the node's own plane, or the camera's for billboards.
void Axes(const Node& n, bool billboard, const Quaternion& camRot, Vector3& ax, Vector3& ay) {
  // The node's scale applies to billboards too: they drop its rotation but keep its size.
  const Vector3 scale = n.lossyScale();
  ax = (billboard ? camRot * Vec::right : n.right()) * scale.x;
  ay = (billboard ? camRot * Vec::up : n.up()) * scale.y;
}

TextLayoutParams LabelParams(const TextMesh& t) {
  TextLayoutParams p;
  p.size = t.size();
  p.hAlign = t.hAlign();
  p.vAlign = t.vAlign();
  return p;
}

}  // namespace

uint64_t WorldQuads::Signature(RenderWorld& world, const Camera& cam, const Font* font) const {
  uint64_t sig = Mix(Mix(world.texts.version, world.sprites.version), Sprites::Get().version());
  // The font's address takes part, so going from no font to a loaded one rebuilds the list and the
  // labels appear.
  sig = Mix(sig, reinterpret_cast<uintptr_t>(font));
  bool anyBillboard = false;
  for (const TextMesh* t : world.texts.items) {
    sig = Mix(Mix(sig, t->contentVersion()), t->node()->transformVersion());
    anyBillboard |= t->billboard();
  }
  for (const SpriteRenderer* s : world.sprites.items) {
    sig = Mix(Mix(sig, s->contentVersion()), s->node()->transformVersion());
    anyBillboard |= s->billboard();
  }
  // The camera's turn counts only when a billboard exists; otherwise turning the view would
  // rebuild an unchanged list. Its position is left out because the quads are in world space.
  if (anyBillboard) {
    const Quaternion camRot = cam.node()->rotation();
    for (int i = 0; i < 4; ++i) sig = Mix(sig, Bits(camRot[i]));
  }
  return sig;
}

bool WorldQuads::Build(RenderWorld& world, const Camera& cam, const Font* font) {
  const uint64_t sig = Signature(world, cam, font);
  if (sig == signature_) return false;
  signature_ = sig;
  batch_.Clear();
  if (font) AddLabels(world, cam, *font);
  AddSprites(world, cam);
  return true;
}

void WorldQuads::AddLabels(RenderWorld& world, const Camera& cam, const Font& font) {
  const Quaternion camRot = cam.node()->rotation();
  for (const TextMesh* t : world.texts.items) {
    if (t->text().empty() || t->hidden()) continue;
    const Node* n = t->node();
    Vector3 ax, ay;
    Axes(*n, t->billboard(), camRot, ax, ay);
    glyphs_.clear();
    font.Layout(t->text(), {0, 0}, LabelParams(*t), glyphs_);
    QuadStyle style;
    style.color = t->color();
    style.outlineColor = t->outlineColor();
    style.outline = t->outlineWidth();
    batch_.AddText(glyphs_, n->position(), ax, ay, style);
  }
}

void WorldQuads::AddSprites(RenderWorld& world, const Camera& cam) {
  const Quaternion camRot = cam.node()->rotation();
  for (const SpriteRenderer* s : world.sprites.items) {
    QuadStyle style;
    style.color = s->color();
    if (!StyleSprite(s->sprite(), style)) continue;  // drawn once baked
    const Node* n = s->node();
    Vector3 ax, ay;
    Axes(*n, s->billboard(), camRot, ax, ay);
    // Half the size only, as the axes already carry the node's scale.
    batch_.Add(n->position(), ax, ay, {s->size() * 0.5f, s->size() * 0.5f}, style);
  }
}

bool WorldTextScreenRect(const TextMesh& t, const Camera& cam, const Font& font, Rect& out) {
  if (t.text().empty()) return false;
  const Node* n = t.node();
  Vector3 ax, ay;
  Axes(*n, t.billboard(), cam.node()->rotation(), ax, ay);
  // Only the block's bounds are needed here; the glyphs go to a buffer kept per thread to spare an
  // allocation at each call.
  thread_local std::vector<GlyphQuad> scratch;
  scratch.clear();
  Rect block;
  font.Layout(t.text(), {0, 0}, LabelParams(t), scratch, block);
  // Starts inside out, so the first corner sets both bounds.
  Vector2 lo(1e30f), hi(-1e30f);
  // All four corners are projected: once the text is turned or seen in perspective, two opposite
  // ones no longer bound it.
  for (Vector2 corner : {block.min(), block.max(), Vector2(block.x, block.max().y), Vector2(block.max().x, block.y)}) {
    Vector3 s = cam.WorldToScreenPoint(n->position() + ax * corner.x + ay * corner.y);
    lo = glm::min(lo, Vector2(s));
    hi = glm::max(hi, Vector2(s));
  }
  out = Rect::MinMax(lo, hi);
  return true;
}

void BuildParticleQuads(const RenderWorld& world, const Camera& cam, QuadBatch& out) {
  out.Clear();
  const Quaternion camRot = cam.node()->rotation();
  // Unscaled axes shared by all particles; each one's size comes in through `half`.
  const Vector3 right = camRot * Vec::right, up = camRot * Vec::up;
  QuadStyle style;
  style.mode = QuadMode::Particle;
  for (const ParticleSystem* ps : world.particles.items)
    for (const auto& p : ps->particles()) {
      style.color = ps->ColorOf(p);
      const float half = ps->SizeOf(p) * 0.5f;
      out.Add(ps->WorldPosition(p), right, up, {half, half}, style);
    }
}

}  // namespace pm
