/*
 * Turns the canvases of the current engine into quads in screen pixels. PaintUi walks each
 * canvas's node tree, passing group opacity down, and Place maps every rect to a screen position
 * and two axes that the image and text quads are built on. UiTextScreenRect goes through the same
 * placement and layout parameters, so its box agrees with what is painted.
 */
#include "platform/render/UiPainter.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/render/Font.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventSystem.h"

namespace pm {
namespace {

// Where a rect lands on screen: its centre, and screen pixels per local
// unit along its own x and y (rotation and scale included).
struct Placement {
  Vector3 centre, axisX, axisY, bottomLeft;
  Vector2 half;
};

// Derives the axes from the transformed corners: a rect 100 wide whose bottom edge spans 200
// pixels gets an axisX of length 2. Empty rects return false before the divisions by size.
bool Place(const RectTransform& rt, float scale, Placement& p) {
  Vector2 c[4];  // bottom-left, top-left, top-right, bottom-right (canvas units)
  rt.GetCanvasCorners(c);
  Vector2 size = rt.rect().size();
  if (size.x <= 0 || size.y <= 0) return false;
  Vector2 bl = c[0] * scale, tl = c[1] * scale, br = c[3] * scale;
  p.axisX = Vector3((br - bl) / size.x, 0);
  p.axisY = Vector3((tl - bl) / size.y, 0);
  p.bottomLeft = Vector3(bl, 0);
  // Stays in local units, as the axes already carry scale and rotation.
  p.half = size * 0.5f;
  p.centre = p.bottomLeft + p.axisX * p.half.x + p.axisY * p.half.y;
  return true;
}

// Shifts alignments from 0..2 to -1..1, with the vertical one flipped: 0 becomes 1 and 2 becomes
// -1.
TextLayoutParams TextParams(const pm::Text& t, const RectTransform& rt) {
  TextLayoutParams p;
  p.size = t.fontSize;
  p.hAlign = t.horizontalAlign() - 1;
  p.vAlign = 1 - t.verticalAlign();
  p.wrapWidth = t.wrap ? rt.rect().width : 0;
  return p;
}

struct Painter {
  QuadBatch& out;
  const Font* font;
  std::vector<GlyphQuad>& glyphs;
  float scale = 1;

  void Image(const pm::Image& img, const Placement& at, float alpha) {
    if (img.fillAmount <= 0) return;
    QuadStyle s;
    s.color = img.color;
    s.color.w *= alpha;
    s.radius = img.cornerRadius;
    if (!img.sprite.empty() && !StyleSprite(img.sprite, s)) return;  // drawn once baked
    Vector2 half = at.half;
    // Shrinks to a centred square on the shorter side: half extents 40 x 20 become 20 x 20.
    if (img.preserveAspect && s.mode == QuadMode::Icon) half = Vector2(std::min(half.x, half.y));
    Vector2 lo = -half, hi = half;
    float fill = Mathf::Clamp01(img.fillAmount);
    // Linear fills cut the quad from the left or bottom: with half.x = 50 and fill 0.25, x runs
    // from -50 to -25. A radial fill keeps the whole quad and passes the fraction on in the style.
    switch (img.fillMethod) {
      case FillMethod::Horizontal: hi.x = lo.x + 2 * half.x * fill; break;
      case FillMethod::Vertical: hi.y = lo.y + 2 * half.y * fill; break;
      case FillMethod::Radial360: s.radialFill = fill; break;
    }
    out.AddPart(at.centre, at.axisX, at.axisY, half, lo, hi, s);
  }

  void Text(const pm::Text& t, const RectTransform& rt, const Placement& at, float alpha) {
    if (!font || t.text.empty()) return;
    glyphs.clear();
    font->Layout(t.text, at.half * 2.0f, TextParams(t, rt), glyphs);
    QuadStyle s;
    s.color = t.color;
    s.color.w *= alpha;
    if (t.bold) {
      // A thin outline in the text's own colour thickens the strokes.
      s.outlineColor = s.color;
      s.outline = 0.08f;
    }
    out.AddText(glyphs, at.bottomLeft, at.axisX, at.axisY, s);
  }

  // Paints a node before its children, so children land on top. Alpha is passed by value, so a
  // group affects its own subtree and not its siblings: 0.5 inside 0.5 gives 0.25, or 0.5 if the
  // inner group ignores its parents. An inactive node drops its whole subtree.
  void Walk(const Node* n, float alpha) {
    if (!n->activeInHierarchy()) return;
    for (const auto& c : n->components())
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled())
        alpha = g->ignoreParentGroups ? Mathf::Clamp01(g->alpha) : alpha * Mathf::Clamp01(g->alpha);
    const RectTransform* rt = n->GetComponent<RectTransform>();
    Placement at;
    if (rt && alpha > 0 && Place(*rt, scale, at)) {
      for (const auto& c : n->components()) {
        if (!c->enabled()) continue;
        if (auto* img = dynamic_cast<const pm::Image*>(c.get()))
          Image(*img, at, alpha);
        else if (auto* txt = dynamic_cast<const pm::Text*>(c.get()))
          Text(*txt, *rt, at, alpha);
      }
    }
    // Children are visited even when this node has no usable rect or alpha is 0, since a group
    // below may ignore its parents and be visible again.
    for (const auto& child : n->children()) Walk(child.get(), alpha);
  }
};

}  // namespace

bool UiTextScreenRect(const Text& t, const RectTransform& rt, const Font& font, Rect& out) {
  const Canvas* canvas = rt.canvas();
  Placement at;
  if (t.text.empty() || !canvas || !Place(rt, canvas->scaleFactor(), at)) return false;
  thread_local std::vector<GlyphQuad> scratch;
  scratch.clear();
  Rect block;
  font.Layout(t.text, at.half * 2.0f, TextParams(t, rt), scratch, block);
  Vector2 lo(1e30f), hi(-1e30f);
  // All four corners are needed because a rotated block can have its extremes at any of them; the
  // result is the upright box around them.
  for (Vector2 corner : {block.min(), block.max(), Vector2(block.x, block.max().y), Vector2(block.max().x, block.y)}) {
    Vector3 p = at.bottomLeft + at.axisX * corner.x + at.axisY * corner.y;
    lo = glm::min(lo, Vector2(p));
    hi = glm::max(hi, Vector2(p));
  }
  out = Rect::MinMax(lo, hi);
  return true;
}

// Only appends, so the caller clears `out` first. Without an engine or a UIEventSystem nothing is
// added. Canvases are painted in list order, later ones on top.
void PaintUi(QuadBatch& out, const Font* font, int, int, std::vector<GlyphQuad>& scratch) {
  Engine* e = Engine::Current();
  UIEventSystem* ui = e ? e->FindSystem<UIEventSystem>() : nullptr;
  if (!ui) return;
  Painter painter{out, font, scratch};
  for (const Canvas* canvas : ui->canvases()) {
    // Each canvas has its own scale, which must be set before Walk places its rects.
    painter.scale = canvas->scaleFactor();
    painter.Walk(canvas->node(), 1.0f);
  }
}

}  // namespace pm
