/*
 * Runs a spin from the draw to the next set of slots. StartRotate picks a slot and has Payout
 * grant and save its prize, then a tween turns the disc into that slot and Stopped shows the prize
 * and refills the wheel. turning_ stays set all that time and blocks a second spin; OnDisable
 * clears it if the wheel goes away halfway. The slots are kept in the user's record as indexes
 * into the prize table, and SetUIState turns them into icons and labels. FixedUpdate fades between
 * the wheel's sound and the game's music by distance.
 */
#include "meta/LuckWheel.h"

#include <algorithm>
#include <charconv>

#include "characters/Player.h"
#include "core/AudioManager.h"
#include "core/BoostTime.h"
#include "core/ExtendFun.h"
#include "core/GameManagerHooks.h"
#include "core/GameSet.h"
#include "core/GameTerms.h"
#include "core/NodeDisplay.h"
#include "meta/LuckDraw.h"
#include "meta/LuckItem.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/services/Localization.h"
#include "platform/services/Services.h"
#include "publisher/PXNParamKey.h"
#include "publisher/PXNSDKManager.h"

namespace {

// Reads the integer at the start of a prize's text, so "25" gives 25. from_chars accepts no
// leading space or plus sign; on unreadable text or a number too big for int, v stays 0.
int Value(const std::string& text) {
  int v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

std::string Term(const std::string& term) {
  auto* loc = pm::Services::Get().localization.get();
  return loc ? loc->Get(term) : term;
}

// "*" in `text` replaced by `value`.
std::string Fill(std::string text, const std::string& value) {
  if (size_t at = text.find('*'); at != std::string::npos) text.replace(at, 1, value);
  return text;
}

Player* Avatar() {
  GameManagerHooks* door = GameManagerHooks::Current();
  return door ? door->player.get() : nullptr;
}

int LuckNum() { return PXNSDKManager::Instance().GetConfigInt(std::string(PXNParamKeyName(PXNParamKey::LuckNum)), 3); }

void PlayOnce(const std::shared_ptr<pm::AudioClip>& clip) {
  if (AudioManager* a = GameSet::Instance().audioManager.get(); a && clip) a->PlayAudio(clip);
}

}  // namespace

void LuckWheel::Awake() {
  // Slot i sits in the middle of its sector, upright as the disc turns it to the top.
  for (size_t i = 0; i < allItem.size(); ++i)
    if (LuckItem* item = allItem[i].get()) {
      // The added half centres the item: slot 0 sits at 30 degrees, slot 5 at 330. Turning the
      // offset and the item by the same angle makes its top point outwards.
      float at = kSector * (static_cast<float>(i) + 0.5f);
      pm::Quaternion turn = pm::Quat::Euler({0, 0, at});
      item->node()->SetLocalPosition(turn * pm::Vector3(0, kItemRadius, 0));
      item->node()->SetLocalRotation(turn);
    }
  if (pm::Camera* cam = camNode.get()) cam->node()->SetActive(false);
  SetAngle(0);
}

void LuckWheel::Start() {
  SetUIState();
  if (pm::AudioSource* s = source.get(); s && ambient) {
    s->clip = ambient;
    s->loop = true;
    // The loop starts muted; FixedUpdate raises it when the avatar is near.
    s->SetVolume(0);
    s->Play();
  }
}

void LuckWheel::SetAngle(float a) {
  angle_ = a;
  if (pm::Node* disc = rotateNode.get()) disc->SetLocalRotation(pm::Quat::Euler({kTilt, 0, a}));
}

void LuckWheel::SetUIState() {
  GameSet& g = GameSet::Instance();
  if (!g.matter) return;
  const auto& slots = g.userData.luckData.AllLuckIndex;
  const auto& prices = g.matter->allLuckPrice;
  for (size_t i = 0; i < allItem.size(); ++i) {
    LuckItem* item = allItem[i].get();
    if (!item) continue;
    // The record may hold too few slots or an index outside the table; such an item is hidden
    // below, as is one whose kind has no configuration.
    const bool known = i < slots.size() && slots[i] >= 0 && slots[i] < static_cast<int>(prices.size());
    const LuckPrice* p = known ? &prices[static_cast<size_t>(slots[i])] : nullptr;
    const LuckKindConfig* c = p ? g.matter->CheckLuckConfig(p->kind) : nullptr;
    NodeDisplay::Show(item->node(), c != nullptr);
    if (!c) continue;
    if (pm::SpriteRenderer* head = item->head.get()) {
      head->SetSprite(c->head.name);
      head->node()->SetLocalScale({c->size.x, c->size.y, 1});
    }
    std::string label = Term(c->tips);
    // For these kinds a star in the label is filled with the amount; the others show their term
    // unchanged.
    if (p->kind == AllLuckKind::Rock || p->kind == AllLuckKind::Coin || p->kind == AllLuckKind::Money)
      label = Fill(std::move(label), p->value);
    NodeDisplay::SetText(item->tips.get(), label);
  }
}

void LuckWheel::ShowUI() {
  if (isShowing) return;
  GameManagerHooks* door = GameManagerHooks::Current();
  GameSet& g = GameSet::Instance();
  isShowing = true;
  g.canDance = false;
  if (Player* p = Avatar()) {
    NodeDisplay::Show(p->takingGoodsNodeFather.get(), false);
    if (pm::Node* at = playerGo.get()) {
      pm::CharacterController* cc = p->controller.get();
      // The controller is off while the avatar is moved, so it takes no part in the jump to the
      // marker.
      if (cc) cc->SetEnabled(false);
      p->node()->SetPosition(at->position());
      p->node()->SetRotation(at->rotation());
      if (cc) cc->SetEnabled(true);
    }
  }
  SetUIState();
  if (door) {
    door->ShowLuckView(true);
    door->DealTouchOn(false);
  }
  if (pm::Camera* cam = camNode.get()) {
    cam->node()->SetActive(true);
    cam->fieldOfView = 0;
    pm::DOFieldOfView(cam, kViewAngle, kZoomTime);
  }
}

// Closes the view only: a spin under way keeps turning and still shows its prize. The guard lets
// OnDisable call this whether or not the view is open.
void LuckWheel::HideUI() {
  if (!isShowing) return;
  isShowing = false;
  GameSet::Instance().canDance = true;
  if (Player* p = Avatar()) NodeDisplay::Show(p->takingGoodsNodeFather.get(), true);
  if (GameManagerHooks* door = GameManagerHooks::Current()) door->ShowLuckView(false);
  if (pm::Camera* cam = camNode.get()) cam->node()->SetActive(false);
}

bool LuckWheel::StartRotate() {
  GameSet& g = GameSet::Instance();
  if (turning_ || !g.matter) return false;
  UserData& u = g.userData;
  const auto& slots = u.luckData.AllLuckIndex;
  bool skinLeft = std::any_of(u.allSkin.begin(), u.allSkin.end(), [](const SkinData& s) { return !s.isHave; });
  // Choose counts down on a copy, which reaches the record only when a slot was found.
  int luckFull = u.luckFull;
  int slot = slots.size() == LuckData::kSlots
                 ? LuckDraw::Choose(g.matter->allLuckPrice, slots, u.Money, skinLeft, luckFull, LuckNum())
                 : -1;
  if (slot < 0) {
    pm::Log::Error("LuckWheel: no slot of the wheel can be won (", slots.size(),
                   " slots from the prize table); the spin is not made and costs nothing");
    return false;
  }
  // Stored before Payout for two reasons: its save must include the count, and a cash prize sets
  // the count back to full, which a later write would undo.
  u.luckFull = luckFull;
  ++u.takeLuckIndex;
  const int index = slots[static_cast<size_t>(slot)];
  Won won = Payout(index);
  lastSlot_ = slot;
  turning_ = true;
  GameManagerHooks* door = GameManagerHooks::Current();
  if (door) door->ShowLuckButtons(false);
  PlayOnce(rotateStart);
  // The stopping place is random within the sector and has no effect on the prize. Slot 2 covers
  // 120 to 180; if 150 is drawn, the disc ends at -3750, ten turns and 150 degrees against the
  // slot's own angle, which brings that point to the top.
  const float u01 = pm::Random::Range(kSector * static_cast<float>(slot), kSector * static_cast<float>(slot + 1));
  SetAngle(0);
  auto me = pm::Handle<LuckWheel>::From(this);
  spin_ = pm::DOTween::Value(node(), 0, -(u01 + kExtraTurn), kTurnTime,
                             [me](float a) {
                               if (LuckWheel* w = me.get()) w->SetAngle(a);
                             })
              .SetEase(pm::Ease::OutQuart)
              .OnComplete([me, index, won] {
                if (LuckWheel* w = me.get()) w->Stopped(index, won);
              });
  return true;
}

// Needs the prize table loaded and an index within it, as at() throws otherwise. Only cash sets
// Won's money and only a skin sets skinID; Stopped hands both to the prize panel.
LuckWheel::Won LuckWheel::Payout(int index) {
  GameSet& g = GameSet::Instance();
  UserData& u = g.userData;
  const LuckPrice& p = g.matter->allLuckPrice.at(static_cast<size_t>(index));
  Won won;
  const int64_t now = GameSet::NowSeconds();
  switch (p.kind) {
    case AllLuckKind::Rock:
      g.Add_Rock(Value(p.value));
      won.msg = "+" + p.value;
      break;
    case AllLuckKind::Coin:
      u.Add_Coin(Value(p.value));
      won.msg = "+" + p.value;
      break;
    case AllLuckKind::Skin:
      // Gives the first skin not yet owned, in the record's order. With none left, skinID stays
      // empty.
      for (SkinData& s : u.allSkin)
        if (!s.isHave) {
          s.isHave = true;
          won.skinID = s.id;
          break;
        }
      won.msg = Term(GameTerms::Luck11);
      break;
    case AllLuckKind::MoreTake:
      BoostTime::Extend(u, u.moreTakeTimer, now);
      won.msg = Term(GameTerms::Luck2);
      break;
    case AllLuckKind::DoubleCoin:
      BoostTime::Extend(u, u.doubleCoinTimer, now);
      won.msg = Term(GameTerms::Luck2);
      break;
    case AllLuckKind::DealSpeed:
      BoostTime::Extend(u, u.dealSpeedTimer, now);
      won.msg = Term(GameTerms::Luck2);
      break;
    case AllLuckKind::EatSpeed:
      BoostTime::Extend(u, u.eatSpeedTimer, now);
      won.msg = Term(GameTerms::Luck2);
      break;
    case AllLuckKind::Money:
      u.luckFull = LuckNum();
      // The counter waits for the cash icons the prize panel sends to it.
      if (GameManagerHooks* door = GameManagerHooks::Current()) door->canUpdataMoney = false;
      u.Add_Money(Value(p.value));
      won.money = Value(p.value);
      won.msg = Fill(Term(GameTerms::Luck12), p.value);
      break;
  }
  // One save covers the prize, the cash count and the spin counter raised by StartRotate.
  g.SaveUserData();
  return won;
}

// Half a second after the stop the prize panel opens and the buttons return; another half second
// later the slots are replaced. Until then turning_ is still true, so pressing a button that has
// just returned starts no spin.
void LuckWheel::Stopped(int index, Won won) {
  PlayOnce(rotateEnd);
  if (pm::ParticleSystem* e = eff.get()) e->Play();
  auto me = pm::Handle<LuckWheel>::From(this);
  ExtendFun::DelayDoSecond(this, kPanelDelay, [me, index, won] {
    LuckWheel* w = me.get();
    GameManagerHooks* door = GameManagerHooks::Current();
    if (!w || !door) return;
    const AllLuckKind kind = GameSet::Instance().matter->allLuckPrice.at(static_cast<size_t>(index)).kind;
    door->ShowTakePriceUI(kind, won.msg, won.skinID, won.money);
    door->ShowLuckButtons(true);
    ExtendFun::DelayDoSecond(w, kPanelDelay, [me] {
      LuckWheel* w = me.get();
      if (!w) return;
      w->turning_ = false;
      GameSet::Instance().ResetLuckData();
      w->SetUIState();
    });
  });
}

void LuckWheel::OnDisable() {
  // Switched off (the remote parameter) or gone with its map: the view
  // closes and a spin in progress lets go of the HUD (its prize is paid).
  HideUI();
  if (!turning_) return;
  turning_ = false;
  spin_.Kill();
  if (GameManagerHooks* door = GameManagerHooks::Current()) {
    // A cash payout turns this off until the panel's icons arrive; that panel may not open now, so
    // the counter is released here.
    door->canUpdataMoney = true;
    door->ShowLuckButtons(true);
  }
  GameSet::Instance().ResetLuckData();
}

void LuckWheel::FixedUpdate() {
  pm::AudioSource* s = source.get();
  GameSet& g = GameSet::Instance();
  Player* p = Avatar();
  GameManagerHooks* door = GameManagerHooks::Current();
  // With music off or no avatar, only the wheel is muted; the game's music volume and canDance2
  // stay as they are.
  if (!g.settings().music || !p) {
    if (s && s->volume() != 0) s->SetVolume(0);
    return;
  }
  float d = pm::Vec::Distance(node()->position(), p->node()->position());
  // 0 at disMin and 1 at disMax, clamped where it is used. With 3 and 10, a distance of 6.5 gives
  // 0.5, so wheel and music both play at half volume. An empty or reversed range counts as far
  // away, which also avoids dividing by zero.
  float a = disMax > disMin ? (d - disMin) / (disMax - disMin) : 1;
  float volume = isShowing ? 0.5f : std::clamp(1 - a, 0.0f, 1.0f);
  if (s && s->volume() != volume) s->SetVolume(volume);
  if (d < disMax) {
    if (door) door->SetMusicVolume(isShowing ? 0 : std::clamp(a, 0.0f, 1.0f));
    g.canDance2 = false;
  } else {
    g.canDance2 = true;
  }
}

void LuckWheel::Deserialize(pm::PrefabReader& r) {
  r.NodeRef("rotateNode", rotateNode);
  r.RefList("allItem", allItem);
  r.Ref("camNode", camNode);
  r.Ref("source", source);
  r.Get("disMax", disMax);
  r.Get("disMin", disMin);
  r.NodeRef("playerGo", playerGo);
  r.Ref("eff", eff);
  for (auto [key, clip] : {std::pair{"rotateStart", &rotateStart}, {"rotateEnd", &rotateEnd}, {"ambient", &ambient}}) {
    std::string path;
    if (!r.Get(key, path)) continue;
    *clip = pm::AudioClips::Load(path);
    if (!*clip) r.Error("sound recipe \"" + path + "\" cannot be played");
  }
  if (r.Size("allItem") != LuckData::kSlots) r.Error("the wheel needs six slots in allItem");
}
