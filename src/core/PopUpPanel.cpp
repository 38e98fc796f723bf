/*
 * Plays a panel's opening and closing as tweens and keeps its content laid out for the screen's
 * shape. Opening activates the node, arranges the content and then measures it, because a new
 * arrangement can change the size that has to fit. Update repeats the arrangement when the screen
 * turns. Closing through the button deactivates the node once the shrinking tween completes.
 */
#include "core/PopUpPanel.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/ButtonBinding.h"
#include "core/Matter.h"
#include "core/NodeDisplay.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LandscapeRect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITweens.h"

void PopUpPanel::ShowUI() {
  NodeDisplay::Show(node(), true);
  if (auto* g = bg.get()) {
    g->alpha = 0;
    pm::DOFade(g, 1, kFadeTime);
  }
  Arrange();
  if (pm::Node* content = allUI.get()) {
    const float fit = FitScale();
    content->SetLocalScale(pm::Vector3(0.0f));
    auto seq = pm::DOTween::Sequence(content);
    // With a fit of 0.8 the content overshoots to 0.88 and settles at 0.8.
    seq.Append(pm::DOScale(content, kPopScale * fit, kFadeTime));
    seq.Append(pm::DOScale(content, fit, kSettleTime));
  }
}

float PopUpPanel::FitScale() const {
  const auto* rt = allUI ? allUI->GetComponent<pm::RectTransform>() : nullptr;
  const pm::Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (!canvas) return 1;
  const pm::Vector2 size = rt->rect().size(), room = canvas->size() * kFitShare;
  // A rect without area would make the divisions below meaningless, so it keeps its full size.
  if (size.x <= 0 || size.y <= 0) return 1;
  // A 1000 x 500 canvas leaves 940 x 470, so content of 800 x 940 gets min(1, 1.175, 0.5) = 0.5.
  // The 1 keeps small panels from being enlarged.
  return std::min({1.0f, room.x / size.x, room.y / size.y});
}

void PopUpPanel::Arrange() {
  const auto* rt = allUI ? allUI->GetComponent<pm::RectTransform>() : nullptr;
  const pm::Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (!canvas) return;
  const pm::Vector2 size = canvas->size();
  // A square screen counts as upright. The initial -1 in arranged_ equals neither shape, so the
  // first call with a canvas does the layout.
  const int sideways = size.x > size.y;
  if (sideways == arranged_) return;
  if (!found_) {
    std::vector<pm::LandscapeRect*> all;
    node()->GetComponentsInChildren(all, true);
    for (pm::LandscapeRect* l : all) sideways_.push_back(pm::Handle<pm::LandscapeRect>::From(l));
    // A flag of its own, since an empty list can also mean that the panel has no such rects. Rects
    // added after this search are not arranged.
    found_ = true;
  }
  for (const auto& l : sideways_)
    if (pm::LandscapeRect* r = l.get()) r->Arrange(sideways);
  arranged_ = sideways;
}

void PopUpPanel::Update() {
  const int before = arranged_;
  Arrange();
  if (arranged_ == before) return;
  if (pm::Node* content = allUI.get()) {
    // The opening or closing ends at once (a closing panel closes).
    pm::DOTween::Kill(content, true);
    // A finished opening left the scale that fitted the old shape, so it is set again.
    if (isOpen()) content->SetLocalScale(pm::Vector3(FitScale()));
  }
}

bool PopUpPanel::isOpen() const { return node()->activeInHierarchy(); }

void PopUpPanel::Awake() { ButtonBinding::Bind(closeBtn.get(), this, &PopUpPanel::CloseMe); }

void PopUpPanel::HideUI() { NodeDisplay::Show(node(), false); }

void PopUpPanel::CloseMe() {
  AudioManager::Play(&Matter::BtnAudio);
  if (auto* g = bg.get()) {
    g->alpha = 1;
    pm::DOFade(g, 0, kFadeTime);
  }
  // The panel may be destroyed before the tween ends, so the callback holds a handle.
  auto me = pm::Handle<PopUpPanel>::From(this);
  pm::Node* content = allUI.get();
  // Without content an empty interval of the same length still lets the background fade before
  // HideUI.
  pm::Tween shrink =
      content ? pm::DOScale(content, 0.0f, kFadeTime) : pm::DOTween::Sequence(node()).AppendInterval(kFadeTime);
  shrink.OnComplete([me] {
    if (PopUpPanel* p = me.get()) p->HideUI();
  });
}

void PopUpPanel::Deserialize(pm::PrefabReader& r) {
  r.NodeRef("allUI", allUI);
  r.Ref("bg", bg);
  r.NodeRef("closeBtn", closeBtn);
}
