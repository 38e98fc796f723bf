// The scene controller's HUD operations: bag, toasts, flying icons, camera
// flights, pad groups and panel openers.
#include <algorithm>

#include "characters/Player.h"
#include "core/AudioManager.h"
#include "core/ExtendFun.h"
#include "core/GameSet.h"
#include "core/GameTerms.h"
#include "core/Goods.h"
#include "core/NodeDisplay.h"
#include "core/PopUpPanel.h"
#include "core/ToastUI.h"
#include "core/bagItem.h"
#include "farms/FarmForChicken.h"
#include "floor/Machine.h"
#include "floor/Map.h"
#include "floor/NoADSeller.h"
#include "floor/Unlock.h"
#include "floor/Waiter.h"
#include "floor/Worker.h"
#include "game/GameManager.h"
#include "meta/PayPalGiveMoneyTipsUI.h"
#include "meta/TakePriceUI.h"
#include "platform/anim/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Services.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITweens.h"
#include "publisher/IAPProducts.h"
#include "publisher/PXNSDKManager.h"

namespace {

// Icon number i leaves i * 0.1 s after the call, so ten icons leave over 0.9 s.
constexpr float kFlyStagger = 0.1f;
constexpr float kFlyLeg = 0.5f;
constexpr float kVisitFlight = 2.0f;
constexpr float kVisitPause = 0.5f;
constexpr float kDoorFlight = 1.0f;
constexpr float kDoorPause = 0.5f;
constexpr float kFadeToWhite = 3.0f;
constexpr float kBagStep = 106.0f;  // the carried kinds side by side

}  // namespace

// ---------------------------------------------------------------- bag

void GameManager::ShowBag() {
  // Counts the carried goods afresh on each call, one pair per kind in the order first met: goods
  // of kinds A, B, A give (A, 2) and (B, 1). Without a player the tally stays empty, and the last
  // loop then hides whatever entries exist.
  bagKinds_.clear();
  if (Player* p = player.get())
    for (const auto& item : p->takingGoods)
      if (Goods* g = item.get()) {
        auto it = std::find_if(bagKinds_.begin(), bagKinds_.end(), [g](const auto& e) { return e.first == g->kind; });
        if (it != bagKinds_.end())
          ++it->second;
        else
          bagKinds_.emplace_back(g->kind, 1);
      }
  for (size_t i = 0; i < bagKinds_.size(); ++i) UpdateBagEntry(i, bagKinds_[i].first, bagKinds_[i].second);
  // Entries beyond the kinds carried now stay for later.
  for (size_t i = bagKinds_.size(); i < allBagItem.size(); ++i)
    if (::bagItem* e = allBagItem[i].get()) NodeDisplay::Show(e->node(), false);
}

// allBagItem is a pool that grows by one entry at a time. ShowBag passes indices from 0 upwards,
// so i is at most the pool's size and the push below lands exactly at i; a skipped index would
// break that.
void GameManager::UpdateBagEntry(size_t i, AllGoodsKind kind, int count) {
  if (i >= allBagItem.size()) {
    pm::Node* made = bagItemUI ? bagItem.Instantiate(bagItemUI.get()) : nullptr;
    ::bagItem* entry = made ? made->GetComponent<::bagItem>() : nullptr;
    // An empty handle is stored even when no entry could be made. That keeps slot and index in
    // step, and the slot then stays blank rather than being built again.
    allBagItem.push_back(pm::Handle<::bagItem>::From(entry));
    // The place belongs to the slot, not to the kind, so it is set once: slot 2 sits at x = 212
    // whatever it shows later.
    if (auto* rt = made ? made->GetComponent<pm::RectTransform>() : nullptr)
      rt->SetAnchoredPosition({kBagStep * static_cast<float>(i), 0});
  }
  ::bagItem* entry = allBagItem[i].get();
  if (!entry) return;
  NodeDisplay::Show(entry->node(), true);
  GameSet& g = GameSet::Instance();
  const ::AllGoods* goods = g.matter ? g.matter->CheckGood(kind) : nullptr;
  if (pm::Image* icon = entry->headIma.get(); icon && goods && icon->sprite != goods->headIma.name)
    icon->sprite = goods->headIma.name;
  NodeDisplay::SetText(entry->numLab.get(), std::to_string(count));
}

// ---------------------------------------------------------------- toasts and flying icons

void GameManager::ShowToast(const std::string& msg) {
  GameSet& g = GameSet::Instance();
  AudioManager::Play(&Matter::ToastAudio);
  // Needs both the shared assets and the toast's parent; if either is missing, or the prefab has
  // no ToastUI, the message goes to the log instead.
  pm::Node* toast = g.matter && toastUINode ? g.matter->toastUI.Instantiate(toastUINode.get()) : nullptr;
  if (ToastUI* t = toast ? toast->GetComponent<ToastUI>() : nullptr)
    t->SetUIState(msg);
  else
    pm::Log::Info("msg:", msg);
}

// Launches flyNum icons that each hop aside for 0.5 s and then fly 0.5 s to endPos. everyCall runs
// once per icon as it lands, call once with the last. Three icons start at 0, 0.1 and 0.2 s, so
// call comes about 1.2 s after the start. A count of zero or less launches nothing and runs
// neither callback.
void GameManager::FlyObj(const PrefabRef& target, pm::Vector3 startPos, pm::Vector3 endPos, int flyNum,
                         Action everyCall, Action call) {
  if (flyNum <= 0) return;
  auto me = pm::Handle<GameManager>::From(this);
  for (int i = 0; i < flyNum; ++i) {
    // Flights are equally long, so the icon launched last also lands last and can carry the final
    // call.
    bool last = i + 1 == flyNum;
    // The launch runs after this function has returned, so everything it needs is captured by
    // value and the manager only by handle; if the manager is gone by then, the launch is dropped.
    ExtendFun::DelayDoSecond(this, kFlyStagger * static_cast<float>(i),
                             [me, target, startPos, endPos, everyCall, call, last] {
                               GameManager* gm = me.get();
                               if (!gm) return;
                               // Order at landing: the per-icon callback, then the icon's removal,
                               // then the final callback, which therefore finds the last icon
                               // already handed to Destroy.
                               auto finish = [everyCall, call, last](pm::Node* icon) {
                                 if (everyCall) everyCall();
                                 if (icon) pm::Destroy(icon);
                                 if (last && call) call();
                               };
                               pm::Node* icon = target.Instantiate(gm->FlyNodeUI.get());
                               // An icon that cannot be built still counts as landed, so callers
                               // that add up money per icon or wait for the last one are not left
                               // short.
                               if (!icon) {
                                 finish(nullptr);
                                 return;
                               }
                               // A start of exactly zero stands for the origin of FlyNodeUI, not
                               // for the world's origin.
                               if (startPos == pm::Vector3(0.0f))
                                 icon->SetLocalPosition(pm::Vector3(0.0f));
                               else
                                 icon->SetPosition(startPos);
                               // Each icon draws its own offset, so a bunch from one point fans
                               // out before the second leg gathers it at endPos.
                               pm::Vector3 hop(startPos.x + static_cast<float>(pm::Random::Range(-200, 200)),
                                               startPos.y + static_cast<float>(pm::Random::Range(-100, 100)), 0);
                               auto seq = pm::DOTween::Sequence(icon);
                               seq.Append(pm::DOLocalMove(icon, hop, kFlyLeg));
                               seq.Append(pm::DOMove(icon, endPos, kFlyLeg));
                               // The icon is held by handle; should it be gone by now, finish gets
                               // null and skips the removal.
                               seq.AppendCallback([finish, h = icon->handle()] { finish(h.get()); });
                             });
  }
}

// Projects the target to the screen, drops its depth and projects back through the same camera,
// giving a point that covers the same spot on screen but lies at screen depth zero.
pm::Vector3 GameManager::BackUIPos(const pm::Node& target, const pm::Camera& cam) {
  pm::Vector3 screen = cam.WorldToScreenPoint(target.position());
  screen.z = 0;
  return cam.ScreenToWorldPoint(screen);
}

// ---------------------------------------------------------------- camera flights

void GameManager::LookSomeWhere(const pm::Node& target, Action call) {
  pm::Node* rig = CamNode.get();
  NodeDisplay::Show(AllUI.get(), false);
  lookPlayer = false;
  if (!rig) return;
  auto me = pm::Handle<GameManager>::From(this);
  // Out for 2 s, a 0.5 s pause, back for 2 s: call runs about 4.5 s after the start. Each stage
  // looks the manager up again through the handle, since the scene can change between stages; the
  // chain then ends without running call.
  pm::DOMove(rig, target.position(), kVisitFlight).OnComplete([me, call] {
    GameManager* gm = me.get();
    if (!gm) return;
    ExtendFun::DelayDoSecond(gm, kVisitPause, [me, call] {
      GameManager* gm = me.get();
      pm::Node* rig = gm ? gm->CamNode.get() : nullptr;
      if (!rig) return;
      // FollowTarget is asked only now, so the camera returns to where the target is after the
      // visit, not to where it was when the flight began. lookPlayer stays false until the arrival
      // so that following and flight do not overlap.
      pm::DOMove(rig, gm->FollowTarget(), kVisitFlight).OnComplete([me, call] {
        GameManager* gm = me.get();
        if (!gm) return;
        NodeDisplay::Show(gm->AllUI.get(), true);
        gm->lookPlayer = true;
        if (call) call();
      });
    });
  });
}

// Flies to the door for 1 s, opens it, waits 0.5 s, then fades to white for 3 s before call runs.
// Unlike LookSomeWhere it leaves the HUD hidden and lookPlayer false, so whatever follows starts
// from that state.
void GameManager::NextLevelAni(Action call) {
  NodeDisplay::Show(AllUI.get(), false);
  lookPlayer = false;
  Map* m = nowMap.get();
  pm::Node* rig = CamNode.get();
  // With nothing to film, call runs at once, so the step that waits for it is not held up.
  if (!m || !rig) {
    if (call) call();
    return;
  }
  // A map without a camStayPos keeps the camera where it is; the flight then covers no distance
  // but still takes its second.
  pm::Vector3 stay = m->camStayPos ? m->camStayPos->position() : rig->position();
  auto me = pm::Handle<GameManager>::From(this);
  pm::DOMove(rig, stay, kDoorFlight).OnComplete([me, call] {
    GameManager* gm = me.get();
    Map* map = gm ? gm->nowMap.get() : nullptr;
    if (!map) return;
    NodeDisplay::Show(map->lockNode.get(), false);
    if (auto* eff = map->nextLevelEff.get()) eff->Play();
    if (auto* door = map->doorAni.get()) door->Play();
    ExtendFun::DelayDoSecond(gm, kDoorPause, [me, call] {
      GameManager* gm = me.get();
      if (!gm) return;
      // The zoom runs beside the fade for the same 3 s; only the fade's end triggers call.
      if (pm::Camera* cam = gm->mainCam.get()) pm::DOOrthoSize(cam, kIntroSize, kFadeToWhite);
      pm::CanvasGroup* white = gm->writeBG.get();
      if (!white) {
        if (call) call();
        return;
      }
      // Cleared first so that the fade begins from transparent whatever an earlier one left
      // behind.
      white->alpha = 0;
      pm::DOFade(white, 1, kFadeToWhite).OnComplete([call] {
        if (call) call();
      });
    });
  });
}

// ---------------------------------------------------------------- pad groups

namespace {
// Passes one flag to the map and on to its farms, machines, staff and the staff's unlock pads.
// Empty handles are skipped, so a map may have unfilled places.
void SetPadsShown(Map& m, bool isShow) {
  m.SetUpUIState(isShow);
  for (auto& f : m.farms)
    if (Farm* farm = f.get()) {
      farm->SetUpUIState(isShow);
      // Chicken pens have a second switch besides their labels, and both must change together.
      if (auto* pen = dynamic_cast<FarmForChicken*>(farm)) pen->SetCanGive(isShow);
    }
  for (auto& machine : m.machines)
    if (Machine* mc = machine.get()) mc->SetUpUIState(isShow);
  // Generic because workers and waiters are held in lists of different handle types, while the
  // same two loops serve both.
  auto staff = [isShow](auto& people, auto& pads) {
    for (auto& p : people)
      if (auto* s = p.get()) s->SetUpUIState(isShow);
    for (auto& p : pads)
      if (Unlock* u = p.get()) u->SetUpUIState(isShow);
  };
  staff(m.workers, m.workersUnlock);
  staff(m.waiters, m.waitersUnlock);
}
}  // namespace

void GameManager::HideSome() {
  if (Map* m = nowMap.get()) SetPadsShown(*m, false);
}

void GameManager::ShowSome() {
  if (Map* m = nowMap.get()) SetPadsShown(*m, true);
}

// ---------------------------------------------------------------- panels

void GameManager::HideAllUI() {
  // The three PayPal panels are not in this list and so stay open. The cast is needed because a
  // braced list takes its element type from its members, which must all be the same pointer type.
  for (PopUpPanel* p :
       {skinUI.get(), settingUI.get(), storeUI.get(), addCoinUI.get(), doubleCoinUI.get(), moreTakeUI.get(),
        static_cast<PopUpPanel*>(takePriceUI.get()), eatSpeedUI.get(), dealSpeedUI.get()})
    if (p) p->HideUI();
}

// Covers the nine panels that HideAllUI closes and the three PayPal ones besides, so the result
// can still hold entries right after HideAllUI.
std::vector<PopUpPanel*> GameManager::OpenPanels() const {
  std::vector<PopUpPanel*> open;
  for (PopUpPanel* p :
       {skinUI.get(), settingUI.get(), storeUI.get(), addCoinUI.get(), doubleCoinUI.get(), moreTakeUI.get(),
        eatSpeedUI.get(), dealSpeedUI.get(), static_cast<PopUpPanel*>(takePriceUI.get()), payPalMainUI.get(),
        static_cast<PopUpPanel*>(payPalGiveMoneyTipsUI.get()), payPalCountTipsUI.get()})
    if (p && p->isOpen()) open.push_back(p);
  return open;
}

// Closing comes before showing, because the wanted panel is itself among those HideAllUI closes;
// the other way round it would vanish again. The event is logged even if the panel is missing.
void GameManager::OpenPanel(pm::Handle<PopUpPanel>& panel, const char* event) {
  AudioManager::Play(&Matter::BtnAudio);
  HideAllUI();
  if (PopUpPanel* p = panel.get()) p->ShowUI();
  PXNSDKManager::Instance().LogEvent(event);
}

// save decides only whether the record is written. Consume stands before it in the condition
// below, so the pick-up is used up either way, and a Consume that returns false causes no write.
void GameManager::OpenOffer(pm::Handle<PopUpPanel>& panel, BoostPickups::Slot slot, bool save) {
  AudioManager::Play(&Matter::BtnAudio);
  HideAllUI();
  if (PopUpPanel* p = panel.get()) p->ShowUI();
  // Touching a pick-up uses it up, whether or not the offer is taken.
  if (BoostPickups* b = boostPickups.get(); b && b->Consume(slot) && save) GameSet::Instance().SaveUserData();
}

void GameManager::ShowSkinUIClick() { OpenPanel(skinUI, "click_skin"); }
void GameManager::ShowSettingUIClick() { OpenPanel(settingUI, "click_setting"); }
void GameManager::ShowStoreUIClick() { OpenPanel(storeUI, "click_store"); }

// Opens on top of whatever is showing, since it does not call HideAllUI.
void GameManager::ShowPaypalMainPageUI() {
  AudioManager::Play(&Matter::BtnAudio);
  if (PopUpPanel* p = payPalMainUI.get()) p->ShowUI();
}

void GameManager::ShowPaypalTipUI(int value) {
  if (PayPalGiveMoneyTipsUI* p = payPalGiveMoneyTipsUI.get()) p->ShowUI(value);
}

void GameManager::ShowTakePriceUI(AllLuckKind kind, const std::string& msg, const std::string& skinID, int moneyNum) {
  HideAllUI();
  if (TakePriceUI* p = takePriceUI.get())
    p->ShowUI(kind, msg, skinID, moneyNum);
  else
    canUpdataMoney = true;  // no panel to send the cash on its way: the counter shows it now
}

void GameManager::OpenMoreGame() {
  GameSet& g = GameSet::Instance();
  // The flag is saved before control passes to the publisher's SDK, so it is on record even if the
  // player does not come back.
  g.userData.isOpenMoreGame = true;
  g.SaveUserData();
  PXNSDKManager::Instance().OpenMoreGame();
}

namespace {
// Looks up the manager and map at the time of the call, because a purchase may finish after the
// scene has changed; any missing link makes it do nothing.
void CloseSellerTalk() {
  GameManager* gm = GameManager::Get();
  Map* m = gm ? gm->nowMap.get() : nullptr;
  if (NoADSeller* s = m ? m->noADSeller.get() : nullptr) s->CloseTalkUI();
}
}  // namespace

void GameManager::YesClick() {
  AudioManager::Play(&Matter::BtnAudio);
  // The callback captures nothing and so cannot hold on to a manager that has been destroyed. The
  // seller's talk stays open until it runs.
  GameSet::Instance().IAPBuy(IAPProducts::NoAds, [] {
    CloseSellerTalk();
    GameSet::Instance().ShowToastTerm(GameTerms::buySuccess);
  });
}

void GameManager::NoClick() {
  AudioManager::Play(&Matter::BtnAudio);
  CloseSellerTalk();
}
