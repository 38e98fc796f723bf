/*
 * Builds and moves a row of skin models, and lines it and the offer models up with rectangles of
 * the panel. SetSkinState fills allSkin with one entry per holder placed; Step and checkNowSkinID
 * work on that list. Drag only shifts the row, and the next Step clamps it, settles it while
 * canAuto is set and sizes the models. Place works apart from this: it sets the camera and the
 * holders' world positions and leaves the row's own offset alone.
 */
#include "meta/SkinNode.h"

#include <algorithm>
#include <cmath>

#include "core/GameSet.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"

namespace {
void Clear(pm::Node* n) {
  if (!n) return;
  for (const auto& child : n->children()) pm::Destroy(child.get());
}
}  // namespace

void SkinNode::SetSkinState() {
  pm::Node* root = allNode.get();
  allSkin.clear();
  Clear(root);
  GameSet& g = GameSet::Instance();
  if (!root || !g.matter) return;
  // Counts only the skins placed, so a skipped one leaves no gap in the row.
  int k = 0;
  for (const SkinData& s : g.userData.allSkin) {
    const SkinConfig* config = s.isHave ? g.matter->FindSkin(s.id) : nullptr;
    if (!config) continue;  // not owned, or a skin no longer configured
    pm::Node* holder = root->CreateChild("Skin");
    if (pm::Node* model = config->UIBody.Instantiate(holder)) model->SetLocalPosition(pm::Vector3(0.0f));
    holder->SetLocalPosition({kSpacing * static_cast<float>(k), 0, 0});
    allSkin.push_back({s.id, holder->handle()});
    // Shifting the row by the worn skin's own offset brings that skin to x = 0 in the parent: with
    // k = 2 it sits at 5.0, so the row goes to -5.0.
    if (s.id == g.userData.nowUsingSkinID) root->SetLocalPosition({-kSpacing * static_cast<float>(k), 0, 0});
    ++k;
  }
}

void SkinNode::SetShowSkinState(int index, const std::string& id) {
  if (index < 0 || index >= static_cast<int>(threeSkinNode.size())) return;
  pm::Node* spot = threeSkinNode[static_cast<size_t>(index)].get();
  Clear(spot);
  GameSet& g = GameSet::Instance();
  const SkinConfig* config = g.matter ? g.matter->FindSkin(id) : nullptr;
  if (!spot || !config) return;
  if (pm::Node* model = config->UIBody.Instantiate(spot)) model->SetLocalPosition(pm::Vector3(0.0f));
}

std::string SkinNode::checkNowSkinID() const {
  const pm::Node* check = checkNode.get();
  if (!check) return "";
  std::string best;
  float nearest = 0;
  for (const auto& e : allSkin) {
    const pm::Node* body = e.body.get();
    if (!body) continue;
    float d = pm::Vec::Distance(body->position(), check->position());
    if (best.empty() || d < nearest) {
      best = e.id;
      nearest = d;
    }
  }
  return best;
}

void SkinNode::Drag(float dx, float dt) {
  if (pm::Node* root = allNode.get()) {
    pm::Vector3 p = root->localPosition();
    root->SetLocalPosition({p.x + dx * dt, p.y, p.z});
  }
}

void SkinNode::Step() {
  pm::Node* root = allNode.get();
  const pm::Node* check = checkNode.get();
  if (!root) return;
  pm::Vector3 p = root->localPosition();
  const int n = static_cast<int>(allSkin.size());
  // With three skins x stays between -6.2 and 1.2. The max is for an empty row, where n - 1 would
  // put the lower bound at 1.3, above the upper one, which std::clamp does not allow.
  float x = std::clamp(p.x, -kSpacing * static_cast<float>(std::max(n - 1, 0)) - kOverrun, kOverrun);
  if (canAuto) {
    // Towards the nearest whole step: the skin closest to the centre.
    float r = std::fmod(x, kSpacing);
    float correction = 0;
    // fmod keeps the sign of x, hence the two branches. At x = -3 the rest is -0.5 and the
    // correction 0.5, towards -2.5; at x = -4 they are -1.5 and -1, towards -5. The overrun of 1.2
    // is under half a step, so the row returns to its end skin.
    if (r > 0)
      correction = r > kSpacing / 2 ? kSpacing - r : -r;
    else if (r < 0)
      correction = r > -kSpacing / 2 ? -r : -kSpacing - r;
    x += correction * kSettle;
  }
  if (x != p.x) root->SetLocalPosition({x, p.y, p.z});
  if (!check) return;
  for (const auto& e : allSkin)
    if (pm::Node* body = e.body.get()) {
      float d = pm::Vec::Distance(body->position(), check->position());
      // Gives 1 at the centre, 0.9 half a unit away and 0.8 from one unit on, without a jump.
      float s = d > 1 ? 0.8f : 0.8f + 0.2f * (1 - d);
      if (body->localScale().x != s) body->SetLocalScale(pm::Vector3(s));
    }
}

void SkinNode::Update() { Step(); }

void SkinNode::Place(const pm::Vector4& window, const std::vector<pm::Vector4>& cards) {
  pm::Camera* c = cam.get();
  if (!c || window.w <= 0) return;
  // The camera draws over the panel, in its windows only.
  c->windows.clear();
  c->windows.push_back({window.x, window.y, window.z, window.w});
  for (const pm::Vector4& r : cards)
    if (r.w > 0) c->windows.push_back({r.x, r.y, r.z, r.w});
  const float screenH = static_cast<float>(c->pixelHeight());
  // The window shows kViewHeight world units top to bottom.
  float size = kViewHeight / 2 * screenH / window.w;
  // Half the height of the whole view: a window 840 pixels high on a 1920 pixel screen gives 2.1 *
  // 1920 / 840 = 4.8. It must be set before the ScreenToWorldPoint calls below, which depend on
  // it.
  if (std::abs(c->orthographicSize - size) > 1e-4f) c->orthographicSize = size;
  const float depth = 10;
  auto at = [c, depth](float x, float y) { return c->ScreenToWorldPoint({x, y, depth}); };
  // Models stand on their feet: the middle of the window is half a model up.
  if (pm::Node* holder = carousel.get()) {
    pm::Vector3 centre = at(window.x + window.z / 2, window.y + window.w / 2);
    holder->SetPosition(centre - pm::Vector3(0, modelHeight / 2, 0));
  }
  for (size_t i = 0; i < cards.size() && i < threeSkinNode.size(); ++i) {
    pm::Node* spot = threeSkinNode[i].get();
    const pm::Vector4& r = cards[i];
    if (!spot || r.w <= 0) continue;
    // A card half as high as the carousel window gets its model at half size, and the offset to
    // the feet shrinks with it.
    float scale = r.w / window.w;
    spot->SetLocalScale(pm::Vector3(scale));
    spot->SetPosition(at(r.x + r.z / 2, r.y + r.w / 2) - pm::Vector3(0, modelHeight * scale / 2, 0));
  }
  // The backdrop fills the whole view behind the models.
  if (pm::Node* back = backdrop.get()) {
    float h = 2 * size * 1.1f;
    back->SetLocalScale({h * c->aspect(), h, 0.1f});
  }
}

void SkinNode::Deserialize(pm::PrefabReader& r) {
  r.NodeRef("allNode", allNode);
  r.NodeRef("checkNode", checkNode);
  r.Get("canAuto", canAuto);
  r.NodeRefList("threeSkinNode", threeSkinNode);
  r.Ref("cam", cam);
  r.NodeRef("carousel", carousel);
  r.NodeRef("backdrop", backdrop);
  r.Get("modelHeight", modelHeight);
}
