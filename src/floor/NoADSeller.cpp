/*
 * Blends a seller's tune against the game music by the avatar's distance and runs his sales talk
 * as a timed chain. OpenTalkUI sets the scene at once, then callbacks follow one another: zoom,
 * typed line, pause, buttons, about 4 s in all before the buttons pop up. isShowing links the two
 * halves: it fixes the volumes in FixedUpdate, blocks a second opening and lets steps that have
 * not begun drop out once CloseTalkUI has cleared it. The callbacks look up the scene controller
 * again and hold the seller by handle, since either may be gone by then.
 */
#include "floor/NoADSeller.h"

#include <algorithm>

#include "core/GameManagerHooks.h"
#include "core/GameSet.h"
#include "core/GameTerms.h"
#include "core/NodeDisplay.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Tween.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"

namespace {
// A field of view of 0 has no picture: the zoom starts just above it.
constexpr float kNarrowest = 1.0f;

// UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters:
// "é" is two bytes and adds one.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
// The first `count` characters of `s` (UTF-8 aware).
std::string Prefix(const std::string& s, size_t count) {
  size_t i = 0;
  // Stops at the lead byte of the character after the last wanted one, so no character is cut in
  // half. For "aéb" and a count of 2 it stops at byte 3 and returns "aé"; a count past the end
  // gives the whole string.
  for (size_t seen = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && seen++ == count) break;
  return s.substr(0, i);
}
}  // namespace

void NoADSeller::Awake() {
  if (!source) source = pm::Handle<pm::AudioSource>::From(node()->GetComponent<pm::AudioSource>());
  if (pm::AudioSource* s = source.get(); s && !tune.empty()) {
    s->clip = pm::AudioClips::Load(tune);
    s->SetLoop(true);
    s->SetVolume(0);
    s->Play();
  }
  if (pm::Animator* a = seller.get()) a->SetBool("dance", true);
  if (pm::Camera* c = camNode.get()) NodeDisplay::Show(c->node(), false);
}

void NoADSeller::FixedUpdate() {
  GameSet& g = GameSet::Instance();
  GameManagerHooks* door = GameManagerHooks::Current();
  pm::Node* avatar = door ? door->PlayerNode() : nullptr;
  pm::AudioSource* own = source.get();
  auto setOwn = [own](float v) {
    if (own && own->volume() != v) own->SetVolume(v);
  };
  if (!g.settings().music || !avatar) {
    setOwn(0);
    return;
  }
  float d = pm::Vec::Distance(node()->position(), avatar->position());
  // t is 0 at disMin and 1 at disMax, which must differ. With 3 and 10, a distance of 6.5 gives
  // 0.5, so tune and music both play at half; at 3 the tune is full and the music silent.
  float t = (d - disMin) / (disMax - disMin);
  setOwn(isShowing ? 0.5f : std::clamp(1 - t, 0.0f, 1.0f));
  if (d < disMax) {
    // door is not null here, as the avatar was reached through it.
    door->SetMusicVolume(isShowing ? 0 : std::clamp(t, 0.0f, 1.0f));
    g.canDance = false;
  } else {
    g.canDance = true;
  }
}

void NoADSeller::OpenTalkUI() {
  if (isShowing) return;
  GameManagerHooks* door = GameManagerHooks::Current();
  if (!door) return;
  door->DealTouchOn(false);
  pm::Text* line = door->msg.get();
  pm::Text* source_ = door->msgSon.get();
  if (pm::Node* buttons = door->buttonNode.get()) {
    NodeDisplay::Show(buttons, false);
    buttons->SetLocalScale(pm::Vector3(0.0f));
  }
  NodeDisplay::SetText(source_, "");
  NodeDisplay::SetText(line, "");
  auto me = pm::Handle<NoADSeller>::From(this);
  auto type = [me] {
    NoADSeller* s = me.get();
    GameManagerHooks* d = GameManagerHooks::Current();
    // Runs kZoomTime after the opening, when the talk may have been closed again.
    if (!s || !d || !s->isShowing) return;
    NodeDisplay::Show(d->NoADUI.get(), true);
    auto* loc = pm::Services::Get().localization.get();
    std::string say = loc ? loc->Get(GameTerms::sellerSay) : GameTerms::sellerSay;
    size_t length = CodePoints(say);
    // Tweens a character count, not text: a line of 30 characters grows by 10 a second, and the
    // cast below drops the fraction, so 12.7 shows 12.
    pm::DOTween::Value(s->node(), 0, static_cast<float>(length), kTypeTime,
                       [say](float shown) {
                         GameManagerHooks* d = GameManagerHooks::Current();
                         if (!d) return;
                         std::string typed = Prefix(say, static_cast<size_t>(shown));
                         NodeDisplay::SetText(d->msgSon.get(), typed);
                         NodeDisplay::SetText(d->msg.get(), typed);
                       })
        .SetEase(pm::Ease::Linear)
        .OnComplete([me] {
          NoADSeller* s = me.get();
          if (!s) return;
          auto seq = pm::DOTween::Sequence(s->node());
          seq.AppendInterval(kButtonsDelay);
          seq.AppendCallback([me] {
            GameManagerHooks* d = GameManagerHooks::Current();
            NoADSeller* s = me.get();
            pm::Node* buttons = d ? d->buttonNode.get() : nullptr;
            if (!s || !s->isShowing || !buttons) return;
            NodeDisplay::Show(buttons, true);
            pm::DOScale(buttons, 1.0f, kButtonsPop).SetEase(pm::Ease::OutBack);
          });
        });
  };
  if (pm::Camera* c = camNode.get()) {
    NodeDisplay::Show(c->node(), true);
    c->fieldOfView = kNarrowest;
    pm::DOFieldOfView(c, kCloseFieldOfView, kZoomTime).OnComplete(type);
  } else {
    // Without a camera the same wait stands in for the zoom, so the line starts at the same
    // moment.
    pm::DOTween::Sequence(node()).AppendInterval(kZoomTime).AppendCallback(type);
  }
  // The avatar steps up to him.
  if (pm::Node* avatar = door->PlayerNode(); avatar && playerGo) {
    auto* controller = avatar->GetComponent<pm::CharacterController>();
    if (controller) controller->SetEnabled(false);
    avatar->SetPosition(playerGo->position());
    avatar->SetRotation(playerGo->rotation());
    if (controller) controller->SetEnabled(true);
  }
  door->SetHudShown(false);
  if (pm::Animator* a = seller.get()) a->SetBool("dance", false);
  // Has to be true before the zoom ends, or the type callback returns without showing the dialog.
  isShowing = true;
}

void NoADSeller::CloseTalkUI() {
  GameManagerHooks* door = GameManagerHooks::Current();
  if (pm::Camera* c = camNode.get()) NodeDisplay::Show(c->node(), false);
  if (door) {
    door->SetHudShown(true);
    NodeDisplay::Show(door->NoADUI.get(), false);
  }
  if (pm::Animator* a = seller.get()) a->SetBool("dance", true);
  isShowing = false;
}

void NoADSeller::Deserialize(pm::PrefabReader& r) {
  r.Ref("source", source);
  r.Get("disMax", disMax);
  r.Get("disMin", disMin);
  r.Ref("seller", seller);
  r.Ref("camNode", camNode);
  r.NodeRef("playerGo", playerGo);
  r.Get("tune", tune);
}
