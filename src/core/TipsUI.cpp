#include "core/TipsUI.h"

#include "core/GameManagerHooks.h"
#include "core/GameSet.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/render/Camera.h"
#include "platform/services/Services.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void TipsUI::Awake() {
  if (!tips) tips = pm::Handle<pm::Text>::From(node()->GetComponentInChildren<pm::Text>(true));
}

pm::Handle<TipsUI> TipsUI::Create(const char* term) {
  GameSet& g = GameSet::Instance();
  GameManagerHooks* door = GameManagerHooks::Current();
  pm::Node* parent = door ? door->tipUINode.get() : nullptr;
  if (!g.matter || !parent) return {};
  pm::Node* n = g.matter->tipsUI.Instantiate(parent);
  TipsUI* label = n ? n->GetComponent<TipsUI>() : nullptr;
  if (!label) {
    if (n) pm::Destroy(n);
    pm::Log::Error("TipsUI: the label template \"", g.matter->tipsUI.path, "\" has no TipsUI (the label for \"", term,
                   "\" stays away)");
    return {};
  }
  auto* loc = pm::Services::Get().localization.get();
  label->SetUIState(!*term ? std::string() : loc ? loc->Get(term) : term);
  label->node()->SetLocalScale(pm::Vector3(0.0f));
  return pm::Handle<TipsUI>::From(label);
}

void TipsUI::SetUIState(const std::string& msg) {
  if (auto* t = tips.get()) t->text = msg;
}

float TipsUI::ScaleAt(float distance, float minDis, float maxDis) {
  if (distance > maxDis) return 0;
  if (distance < minDis) return 1;
  return 1 - (distance - minDis) / (maxDis - minDis);
}

void TipsUI::Follow(const pm::Node* anchor, bool canShow) {
  GameSet* g = GameSet::Existing();
  if (!g || !g->matter) canShow = false;
  Follow(anchor, canShow, canShow ? g->matter->tipMinDis : 0, canShow ? g->matter->tipMaxDis : 0);
}

void TipsUI::Follow(const pm::Node* anchor, bool canShow, float minDis, float maxDis) {
  GameManagerHooks* door = GameManagerHooks::Current();
  pm::Node* avatar = door ? door->PlayerNode() : nullptr;
  pm::Camera* cam = door ? door->mainCam.get() : nullptr;
  float scale = 0;
  if (canShow && anchor && avatar && cam) {
    pm::Vector3 at = anchor->position();
    scale = ScaleAt(pm::Vec::Distance(at, avatar->position()), minDis, maxDis);
    // An invisible label need not follow, nor one already in place.
    if (scale > 0) PlaceAt(*node(), at, &placedAt_);
  }
  if (node()->localScale().x != scale) node()->SetLocalScale(pm::Vector3(scale));
}

void TipsUI::PlaceAt(pm::Node& label, const pm::Vector3& world, pm::Vector2* placedAt) {
  GameManagerHooks* door = GameManagerHooks::Current();
  pm::Camera* cam = door ? door->mainCam.get() : nullptr;
  // Labels take no touches (their graphics are no raycast targets): where
  // nothing is drawn, where they sit changes nothing.
  if (!cam || !pm::Engine::Get().drawing()) return;
  pm::Vector2 screen = pm::RectTransform::WorldToScreenPoint(*cam, world);
  if (placedAt && screen == *placedAt) return;
  if (auto* rt = label.GetComponent<pm::RectTransform>()) {
    rt->SetScreenPosition(screen);
    if (placedAt) *placedAt = screen;
  }
}

void TipsUI::Deserialize(pm::PrefabReader& r) { r.Ref("tips", tips); }
