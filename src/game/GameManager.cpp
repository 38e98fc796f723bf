/*
 * Runs the game scene, from bringing it up to the central fixed step. Awake resets the shared
 * GameSet timers, registers this controller, wires the input and builds the saved level's map and
 * avatar; Start then sets up the map's stations. A chain of delays and tweens plays the camera
 * introduction, while a separate delay applies the online parameters. From then on FixedUpdate
 * drives adverts, saving, camera, HUD and orders, reading and writing the state held in GameSet.
 * Joystick callbacks pass straight to the avatar, and delayed callbacks that touch this object go
 * through handles, so they do nothing once it is gone.
 */
#include "game/GameManager.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "characters/JoystickTarget.h"
#include "characters/JoysticksPanel.h"
#include "characters/Player.h"
#include "core/AudioManager.h"
#include "core/BoostTime.h"
#include "core/ButtonBinding.h"
#include "core/ExtendFun.h"
#include "core/GameSet.h"
#include "core/NodeDisplay.h"
#include "core/PopUpPanel.h"
#include "core/bagItem.h"
#include "farms/Farm.h"
#include "floor/Desk.h"
#include "floor/Machine.h"
#include "floor/Map.h"
#include "floor/Truck.h"
#include "game/CameraFit.h"
#include "game/HudMenu.h"
#include "meta/BoostPickups.h"
#include "meta/PayPalGiveMoneyTipsUI.h"
#include "meta/TakePriceUI.h"
#include "meta/TeachManager.h"
#include "platform/anim/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/render/Camera.h"
#include "platform/services/Prefs.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "publisher/OnlineParamRules.h"
#include "publisher/PXNParamKey.h"
#include "publisher/PXNParams.h"
#include "publisher/PXNSDKManager.h"

namespace {

constexpr float kIntroDelay = 0.1f;
constexpr float kIntroTurn = 0.1f;
constexpr float kGreetingHold = 1.5f;
// Counted from the moment the zoom-out starts, so the tutorial check comes about one second before
// that 2.5-second zoom ends.
constexpr float kTeachCheckDelay = 1.5f;
constexpr float kZoomOutTime = 2.5f;
constexpr float kTurnBackTime = 0.5f;
constexpr float kOnlineParamsDelay = 3.0f;
// Seconds that must have passed on GameSet's adTimer before an automatic interstitial may play.
// Awake also starts the timer at this value, so the gap does not hold back the first one.
constexpr float kMinAdGap = 20.0f;
constexpr float kMusicFade = 1.0f;
// The balance that replaces a cash amount of 100 or more in SetUserMoneyState.
constexpr int kMoneyCap = 99;

std::string Param(PXNParamKey key) {
  // Nothing is cached here: each call asks the SDK manager again, so a value that changes while
  // the game runs is picked up at the next reading.
  return PXNSDKManager::Instance().GetConfigStr(std::string(PXNParamKeyName(key)), "");
}

// The online values' one reading (the remote layer has checked them already).
bool ParseInt(std::string_view s, int& out) {
  // The parsed value is wider than an int, so it is checked against the 32-bit range before the
  // cast: 3000000000 parses as a number but is refused here. On failure `out` is left untouched,
  // and the caller supplies the fallback.
  auto v = OnlineParamRules::Int(s);
  if (!v || *v < INT32_MIN || *v > INT32_MAX) return false;
  out = static_cast<int>(*v);
  return true;
}

bool ParseFloat(const std::string& s, float& out) {
  // Leaves `out` untouched on failure, so a caller must not read it unless the result is true.
  auto v = OnlineParamRules::Number(s);
  if (v) out = static_cast<float>(*v);
  return v.has_value();
}

bool ParseIntList(const std::string& text, std::vector<int>& out) {
  // Unlike the two parsers above, a failure empties `out`, so a vector reused between parameters
  // never carries the previous list over.
  auto v = OnlineParamRules::IntList(text);
  out = v.value_or(std::vector<int>{});
  return v.has_value();
}

void BadParam(PXNParamKey key, const std::string& value) {
  pm::Log::Error("GameManager: online parameter ", PXNParamKeyName(key), " = \"", value,
                 "\" is not what it should be; the built-in values stay");
}

}  // namespace

bool GameManager::MoveHintDone() {
  // Without a preferences service the answer is false, so the hint is shown again.
  const pm::Prefs* prefs = pm::Services::Get().prefs.get();
  return prefs && prefs->GetInt(kMoveHintDone, 0) != 0;
}

void GameManager::MovedAway() {
  // FixedUpdate calls this on every step while the avatar is far from the start, so the hint is
  // hidden each time, but the flag below lets the preference work run only once per scene.
  NodeDisplay::Show(teachNode.get(), false);
  if (moveHintDone_) return;
  // Set before the save is tried, so a failed save is not repeated on each following step; the
  // next scene gets another chance.
  moveHintDone_ = true;
  // Once the player has walked, the hint stays away, in later scenes and after a restart too.
  if (pm::Prefs* prefs = pm::Services::Get().prefs.get(); prefs && !MoveHintDone()) {
    prefs->SetInt(kMoveHintDone, 1);
    if (!prefs->Save())
      pm::Log::Warning("GameManager: the moved-once flag could not be saved (the hint may come back)");
  }
}

GameManager* GameManager::Get() { return dynamic_cast<GameManager*>(GameManagerHooks::Current()); }

// ---------------------------------------------------------------- scene start

void GameManager::Awake() {
  GameSet& g = GameSet::Instance();
  g.gameTimer = 0;
  g.adTimer = kMinAdGap;
  // From here on Get() and the hooks lead to this object. It comes before the map and the avatar
  // are created, so anything they bring up can already reach the controller.
  GameManagerHooks::Register(*this);
  g.SetGameConfig();
  WireJoystick();
  BindButtons();
  // Comes last because it reads the game state's matter and level, and creates the avatar that the
  // joystick callbacks steer.
  SetMapAndPlayer();
}

void GameManager::BindButtons() {
  // Takes the node's handle and a member function of this class, so a new HUD button needs one
  // line here, plus its node reference in Deserialize.
  auto bind = [this](pm::Handle<pm::Node>& at, void (GameManager::*fn)()) { ButtonBinding::Bind(at.get(), this, fn); };
  bind(addCoinBtnNode, &GameManager::AddCoin);
  bind(storeBtnNode, &GameManager::ShowStoreUIClick);
  // The no-ads offer is in the store.
  bind(NOADBtnNode, &GameManager::ShowStoreUIClick);
  bind(skinBtnNode, &GameManager::ShowSkinUIClick);
  bind(settingBtnNode, &GameManager::ShowSettingUIClick);
  bind(MoreGameBtnNode, &GameManager::OpenMoreGame);
  bind(DoubleCoinBtnNode, &GameManager::ShowDoubleCoinUIClick);
  bind(PayPalBtn, &GameManager::ShowPaypalMainPageUI);
  bind(NoADYesBtnNode, &GameManager::YesClick);
  bind(NoADNoBtnNode, &GameManager::NoClick);
  bind(FreeLuckNode, &GameManager::FreeLuckBtnClick);
  bind(CoinLuckNode, &GameManager::CoinLuckBtnClick);
  bind(ADLuckNode, &GameManager::ADLuckBtnClick);
  bind(CloseLuckNode, &GameManager::CloseLuckUI);
}

void GameManager::WireJoystick() {
  JoysticksPanel* joy = touch.get();
  if (!joy) {
    pm::Log::Error("GameManager: the scene has no movement joystick; the avatar cannot be steered");
    return;
  }
  JoystickTarget::Set(joy);
  // The joystick keeps these callbacks, so they hold a handle rather than `this`: a touch that
  // arrives after the controller is gone finds a null handle and is dropped.
  auto me = pm::Handle<GameManager>::From(this);
  joy->UpdateAngle = [me](float angle) {
    if (GameManager* gm = me.get()) gm->DealAngle(angle);
  };
  joy->UpdateDir = [me](pm::Vector2 dir) {
    if (GameManager* gm = me.get()) gm->DealDir(dir);
  };
  joy->OnTouchStart = [me](bool isOn) {
    if (GameManager* gm = me.get()) gm->DealTouchOn(isOn);
  };
  // The floating joystick shows up under the finger only.
  for (auto& image : touchNeedHide)
    if (pm::Image* i = image.get()) i->SetEnabled(false);
}

void GameManager::SetMapAndPlayer() {
  GameSet& g = GameSet::Instance();
  // Without the game's content there is no map, no avatar and no camera introduction; the later
  // steps cope with that through their null checks.
  if (!g.matter) return;
  int level = g.userData.NowLevel;
  PXNSDKManager::Instance().NotifyGameStart(level);
  if (pm::Node* parent = MapNode.get()) {
    // Clears whatever the scene holds under the map node, so the new map is the one meant to stay
    // there.
    for (const auto& child : parent->children()) pm::Destroy(child.get());
    // NowLevel must be a valid index into allMap: `at` throws for anything outside the list.
    const MapLevelConfig& config = g.matter->allMap.at(static_cast<size_t>(level));
    pm::Node* map = config.map.Instantiate(parent);
    nowMap = pm::Handle<Map>::From(map ? map->GetComponent<Map>() : nullptr);
    if (map && !nowMap) pm::Log::Error("GameManager: map template \"", config.map.path, "\" has no Map at its root");
  }
  // The origin is used when there is no map or it has no PlayerPos.
  pm::Vector3 spawn(0.0f);
  if (Map* m = nowMap.get(); m && m->PlayerPos) spawn = m->PlayerPos->position();
  if (pm::Node* avatar = g.matter->player.Instantiate()) {
    player = pm::Handle<Player>::From(avatar->GetComponent<Player>());
    avatar->SetPosition(spawn);
    avatar->SetLocalEuler({0, kSpawnYaw, 0});
  }
  // The rig starts on the spawn point, so the follow step does not have to glide there from the
  // scene's own camera place.
  if (pm::Node* rig = CamNode.get()) rig->SetPosition(spawn);
  if (pm::Camera* cam = mainCam.get()) {
    // Must be read before CameraIntroduction turns the camera. The introduction returns to this
    // rotation at its end, and FollowTarget takes the camera's pitch from it.
    introRotation_ = cam->node()->localRotation();
    cam->orthographicSize = kIntroSize;
  }
  if (pm::Animation* intro = circleUIAni.get()) intro->Play();
  ExtendFun::DelayDoSecond(this, kIntroDelay, [me = pm::Handle<GameManager>::From(this)] {
    if (GameManager* gm = me.get()) gm->CameraIntroduction();
  });
  // Needs both the pick-up component and a created map; the level's own config entry is handed
  // over.
  if (BoostPickups* b = boostPickups.get(); b && nowMap) b->SetUp(g.matter->allMap.at(static_cast<size_t>(level)));
}

void GameManager::CameraIntroduction() {
  pm::Camera* cam = mainCam.get();
  Player* p = player.get();
  // Without a camera or an avatar the whole chain is skipped, and with it the tutorial check, the
  // movement hint and the switch that lets the camera's size follow the screen.
  if (!cam || !p) return;
  pm::Node* camNode = cam->node();
  pm::Vector3 look = p->coinNode ? p->coinNode->position() : p->node()->position();
  auto me = pm::Handle<GameManager>::From(this);
  // The chain in seconds after SetMapAndPlayer: the turn to the avatar starts at 0.1 and ends at
  // 0.2 with the greeting, the zoom-out starts at 1.7, the tutorial check comes at 3.2, the zoom
  // ends at 4.2 and the turn back at 4.7, when the hint may appear. Each link looks the controller
  // up again, because the scene may have ended in between.
  pm::DORotateQuaternion(camNode, pm::Quat::LookRotation(look - camNode->position()), kIntroTurn).OnComplete([me] {
    GameManager* gm = me.get();
    if (!gm) return;
    if (Player* avatar = gm->player.get()) avatar->SayHi();
    ExtendFun::DelayDoSecond(gm, kGreetingHold, [me] {
      GameManager* gm = me.get();
      pm::Camera* cam = gm ? gm->mainCam.get() : nullptr;
      if (!cam) return;
      ExtendFun::DelayDoSecond(gm, kTeachCheckDelay, [me] {
        if (GameManager* m = me.get()) m->CheckTeachState();
      });
      // The target size is worked out once, when the zoom starts. A screen resized during the zoom
      // is caught up with by FollowPlayer afterwards.
      pm::DOOrthoSize(cam, gm->PlaySize(), kZoomOutTime).OnComplete([me] {
        GameManager* m = me.get();
        pm::Camera* c = m ? m->mainCam.get() : nullptr;
        if (!c) return;
        // Held back until now because FollowPlayer would otherwise overwrite the tween's size on
        // every fixed step and the zoom would not be seen.
        m->sizeFollowsScreen_ = true;
        pm::Engine::Get().tweens().Rotate(c->node(), m->introRotation_, kTurnBackTime, true).OnComplete([me] {
          // Shown only if the player has not yet walked away from a start, according to the saved
          // preference.
          if (GameManager* last = me.get()) NodeDisplay::Show(last->teachNode, !MoveHintDone());
        });
      });
    });
  });
}

void GameManager::Start() {
  if (Map* m = nowMap.get()) {
    if (Truck* t = m->truck.get()) t->SetState();
    for (auto& machine : m->machines)
      if (Machine* mc = machine.get()) mc->SetState();
    for (auto& farm : m->farms)
      if (Farm* f = farm.get()) {
        // Init comes before SetState for each farm; the truck and the machines need only SetState.
        f->Init();
        f->SetState();
      }
  }
  ExtendFun::DelayDoSecond(this, kOnlineParamsDelay, [me = pm::Handle<GameManager>::From(this)] {
    if (GameManager* gm = me.get()) gm->ApplyOnlineParameters();
  });
  // What the start over a pasted progress code has to say.
  GameSet& g = GameSet::Instance();
  // The stored text is emptied as it is taken, so the message appears once and not again in the
  // next scene.
  if (!g.toastOnNextScene.empty()) g.ShowToastTerm(std::exchange(g.toastOnNextScene, std::string()));
}

// ---------------------------------------------------------------- online parameters

void GameManager::ApplyOnlineParameters() {
  GameSet& g = GameSet::Instance();
  std::string text = Param(PXNParamKey::inter_FirstTime);
  int firstAd = 0;
  if (!ParseInt(text, firstAd)) {
    BadParam(PXNParamKey::inter_FirstTime, text);
    // A bad value falls back to the built-in number, since the delay below needs one in any case.
    firstAd = PXNParams::BuiltInInt(PXNParamKey::inter_FirstTime);
  }
  pm::Log::Info("在线参数", firstAd);
  // The delay counts from this call, not from the scene's start: a value of 30 raises the flag
  // about 33 seconds after Start. The flag only permits an advert; InterstitialPacing still checks
  // its other conditions.
  ExtendFun::DelayDoSecond(this, static_cast<float>(firstAd), [] { GameSet::Instance().canAutoInsertAD = true; });
  text = Param(PXNParamKey::ShowMoreGame);
  pm::Log::Info("是否显示更多游戏", text);
  // Only the exact text "1" shows the button; any other value hides it.
  NodeDisplay::Show(MoreGameBtnNode, text == "1");
  std::vector<int> values;
  text = Param(PXNParamKey::NextLevelPay);
  if (g.matter && ParseIntList(text, values)) {
    // Stops at the shorter of the two lists: three values for five maps change the first three
    // prices and leave the other two as they were.
    for (size_t i = 0; i < values.size() && i < g.matter->allMap.size(); ++i) {
      g.matter->allMap[i].needCoin = values[i];
      pm::Log::Info("在线参数修改第", i, "关，过关金币为", values[i]);
    }
  } else {
    BadParam(PXNParamKey::NextLevelPay, text);
  }
  text = Param(PXNParamKey::GoodsData);
  if (ParseIntList(text, values))
    g.SetMatterGoodConfig(values);
  else
    BadParam(PXNParamKey::GoodsData, text);
  text = Param(PXNParamKey::EatSpeed);
  if (float speed; ParseFloat(text, speed))
    g.NPCAniSpeed = speed;
  else
    BadParam(PXNParamKey::EatSpeed, text);
  // One switch governs the map's wheel, the PayPal button and the dollar node, so the three appear
  // and disappear together.
  bool wheel = Param(PXNParamKey::ShowLuckRotate) == "1";
  if (Map* m = nowMap.get()) m->SetLuckRotateState(wheel);
  NodeDisplay::Show(PayPalBtn, wheel);
  NodeDisplay::Show(dollerNode, wheel);
  // BoostFlags keeps the double-coin button hidden until this is set, so the button cannot appear
  // before the online parameters have been applied.
  showDoubleBtn = true;
}

// ---------------------------------------------------------------- fixed step

void GameManager::FixedUpdate() {
  GameSet& g = GameSet::Instance();
  float dt = pm::Time::fixedDeltaTime();
  // Runs before adTimer grows at the end of the step, so it judges the gap by the time counted up
  // to the previous step.
  InterstitialPacing(dt);
  NodeDisplay::Show(redNode, !g.userData.isOpenMoreGame);
  Autosave(dt);
  Player* p = player.get();
  Map* m = nowMap.get();
  // Measured from the map's PlayerPos, so the hint goes once the avatar is more than 3 units from
  // its start, whichever way it went.
  if (p && m && m->PlayerPos && pm::Vec::Distance(p->node()->position(), m->PlayerPos->position()) > kTeachHideDistance)
    MovedAway();
  FollowPlayer();
  SetUserMoneyState();
  ShowBag();
  NodeDisplay::Show(NOADBtnNode, !g.userData.isNoAD);
  NodeDisplay::Show(storeBtnNode, true);
  if (BoostPickups* b = boostPickups.get()) b->SpawnPickups(dt);
  BoostFlags();
  CheckAllOrder();
  g.gameTimer += dt;
  g.adTimer += dt;
  UpdateNetworkSign();
  // Runs on each step for as long as the callback is set and the coins cover the first machine
  // upgrade's price; this method does not clear it.
  if (g.Teach_9_2_Call && g.matter && !g.matter->bigDumpling_MachineConfig.empty() &&
      g.userData.Buyable_Coin(g.matter->bigDumpling_MachineConfig[0].upPay))
    g.Teach_9_2_Call();
}

void GameManager::InterstitialPacing(float dt) {
  GameSet& g = GameSet::Instance();
  if (g.insertTimer > 0) {
    g.insertTimer -= dt;
    // Remembers that a countdown was running, so the first step after it ends can grant permission
    // exactly once. Without it the flag would be raised again on every step with the timer at
    // zero.
    canChange = true;
  } else if (canChange) {
    canChange = false;
    g.canAutoInsertAD = true;
  }
  Player* p = player.get();
  // Permission is kept, not lost, while one of these conditions holds it back: the advert waits
  // until the gap has passed and the avatar is able to move.
  if (!g.canAutoInsertAD || g.adTimer < kMinAdGap || g.insertTimer > 0 || !p || !p->canMove) return;
  // Used up before the advert is asked for. The next permission comes when the insertTimer set
  // below has run out: with a value of 60, about 60 seconds later.
  g.canAutoInsertAD = false;
  std::string text = Param(PXNParamKey::inter_Time);
  int every = 0;
  if (!ParseInt(text, every)) {
    BadParam(PXNParamKey::inter_Time, text);
    every = PXNParams::BuiltInInt(PXNParamKey::inter_Time);
  }
  pm::Log::Info("在线参数", every);
  g.insertTimer = static_cast<float>(every);
  g.PlayInsertAD("Auto");
}

void GameManager::Autosave(float dt) {
  // The save falls on the step after the countdown has reached zero, so the period is slightly
  // longer than a second.
  if (saveDataTimer > 0) {
    saveDataTimer -= dt;
    return;
  }
  saveDataTimer = 1;
  GameSet::Instance().SaveUserData();
}

void GameManager::FollowPlayer() {
  pm::Node* rig = CamNode.get();
  // Clearing lookPlayer leaves the rig, and the camera's size, to whoever is moving the camera.
  if (!player || !rig || !lookPlayer) return;
  pm::Camera* cam = mainCam.get();
  const CameraFit::Screen screen = FitScreen();
  // The size is settled before FollowTarget is asked, because the allowed centre depends on how
  // much of the map the camera shows.
  if (cam && sizeFollowsScreen_) {
    float size = PlaySize(screen);
    if (cam->orthographicSize != size) cam->orthographicSize = size;
  }
  pm::Vector3 target = FollowTarget(screen);
  pm::Vector3 at = rig->position();
  // Each step covers 0.3 of the remaining way, so 0.7 of it is left: a distance of 1 becomes 0.7,
  // then 0.49, and after 18 steps about 0.0016. That is under kFollowSnap, so the next step lands
  // exactly on the target. The easing is per fixed step, so changing the step length changes how
  // fast the camera follows.
  pm::Vector3 next = pm::Vec::Distance(at, target) < kFollowSnap ? target : pm::Vec::Lerp(at, target, kFollow);
  if (next != at) rig->SetPosition(next);
}

namespace {

// The view box lies in the map's own x and z, the space FollowTarget converts the avatar's
// position into; its height plays no part.
CameraFit::View FitView(const Map& m) { return {m.viewMin.x, m.viewMax.x, m.viewMin.z, m.viewMax.z}; }

}  // namespace

// The screen as the camera's fit sees it: size, the HUD's scale, and on an
// upright screen the rows the HUD's top band keeps (held sideways, the HUD's
// corners lie beside the floor).
CameraFit::Screen GameManager::FitScreen() const {
  const pm::Input& in = pm::Engine::Get().input();
  CameraFit::Screen s;
  // At least one pixel each way, so the fit is not given a screen without width or height.
  s.width = static_cast<float>(std::max(1, in.screenWidth()));
  s.height = static_cast<float>(std::max(1, in.screenHeight()));
  // Found on first use and looked up again if the handle has become empty. Being mutable, the
  // cache can be filled from this const method.
  if (!hudCanvas_ && AllUI) hudCanvas_ = pm::Handle<pm::Canvas>::From(pm::Canvas::Of(AllUI.get()));
  if (const pm::Canvas* canvas = hudCanvas_.get()) s.canvasScale = canvas->scaleFactor();
  if (!bandRect_ && topBand)
    bandRect_ = pm::Handle<pm::RectTransform>::From(topBand->GetComponent<pm::RectTransform>());
  const pm::RectTransform* band = bandRect_.get();
  // The inset is the part of the screen from the band's y up to the top: with y at 1800 on a
  // screen 2000 high it is 200. It is held between 0 and half the height, so a badly placed band
  // cannot take most of the view. A hidden band, or one without a canvas, leaves the inset at its
  // default.
  if (band && s.width < s.height && band->node()->activeInHierarchy() && band->canvas())
    s.topInset = std::clamp(s.height - bandPlace_.Of(*band).y, 0.0f, s.height * 0.5f);
  return s;
}

float GameManager::PlaySize() const { return PlaySize(FitScreen()); }

float GameManager::PlaySize(const CameraFit::Screen& screen) const {
  const Map* m = nowMap.get();
  // Without a map there is nothing to fit, so the camera's present size is kept.
  if (!m) return mainCam ? mainCam->orthographicSize : kIntroSize;
  return CameraFit::OrthoSize(screen, FitView(*m));
}

pm::Vector3 GameManager::FollowTarget() const { return FollowTarget(FitScreen()); }

pm::Vector3 GameManager::FollowTarget(const CameraFit::Screen& screen) const {
  const Map* m = nowMap.get();
  const Player* p = player.get();
  const pm::Node* rig = CamNode.get();
  const pm::Camera* cam = mainCam.get();
  // Returning the rig's own place makes the follow step a standstill when something is missing.
  if (!m || !p || !cam) return rig ? rig->position() : pm::Vector3(0.0f);
  const pm::Vector3 local = m->node()->InverseTransformPoint(p->node()->position());
  // The camera looks down at its pitch; the rig's own turn (the dance sway) is left out.
  const float sinPitch = -(introRotation_ * pm::Vec::forward).y;
  // The centre is worked out on the map's ground plane in map space, then turned back into world
  // space with a height of 0, so a map that is moved or turned still works.
  const pm::Vector2 c = CameraFit::Centre({local.x, local.z}, cam->orthographicSize, sinPitch, screen, FitView(*m));
  return m->node()->TransformPoint({c.x, 0, c.y});
}

void GameManager::SetUserMoneyState() {
  UserData& u = GameSet::Instance().userData;
  NodeDisplay::SetText(coinNum.get(), std::to_string(u.Coin));
  // While this is off, the cash label keeps its last text and the limit below is not applied
  // either; the coin label is refreshed regardless.
  if (!canUpdataMoney) return;
  // The cash balance is held below 100 while the HUD refreshes.
  if (u.Money >= 100) u.Money = kMoneyCap;
  NodeDisplay::SetText(moneyNum.get(), "$" + std::to_string(u.Money));
}

void GameManager::BoostFlags() {
  UserData& u = GameSet::Instance().userData;
  // One reading of the clock serves all four boosts, so their flags and countdowns agree within a
  // step.
  const int64_t now = GameSet::NowSeconds();
  // Settled before the comparisons below, which read the end times from the same user data.
  BoostTime::Settle(u, now);
  // An end time is the first second without the boost: with an end of 1000 it is active at 999
  // with one second left, and off at 1000.
  isDoubleCoin = now < u.doubleCoinTimer;
  isMoreTake = now < u.moreTakeTimer;
  isEatSpeed = now < u.eatSpeedTimer;
  isDealSpeed = now < u.dealSpeedTimer;
  auto countdown = [now](pm::Handle<pm::Node>& shown, pm::Handle<pm::Text>& label, bool active, int64_t end) {
    NodeDisplay::Show(shown, active);
    // The text is written only while the boost runs, so an end time in the past is never turned
    // into a countdown.
    if (active) NodeDisplay::SetText(label.get(), GameSet::DealTime(end - now));
  };
  countdown(doubleCoinTimeShowNode, doubleCoinTimeLab, isDoubleCoin, u.doubleCoinTimer);
  countdown(takeMoreTimeShowNode, takeMoreTimeLab, isMoreTake, u.moreTakeTimer);
  countdown(eatSpeedTimeShowNode, eatSpeedTimeLab, isEatSpeed, u.eatSpeedTimer);
  countdown(dealSpeedTimeShowNode, dealSpeedTimeLab, isDealSpeed, u.dealSpeedTimer);
  NodeDisplay::Show(DoubleCoinBtnNode, !isDoubleCoin && showDoubleBtn);
}

void GameManager::CheckAllOrder() {
  // Rebuilt from nothing on every step, so a desk that no longer wants something drops out by
  // itself. Without a map the list stays empty.
  allOrder.clear();
  Map* m = nowMap.get();
  if (!m) return;
  // The ordinary desks only: what the VIP guest orders is not part of it.
  for (const auto& d : m->desks) {
    Desk* desk = d.get();
    if (!desk) continue;
    for (const OrderData& order : desk->Wanted()) {
      // Orders of one kind are merged: a desk wanting 2 and another wanting 3 of the same kind
      // give one entry of 5. Entries keep the order in which their kinds were first met.
      auto same =
          std::find_if(allOrder.begin(), allOrder.end(), [&](const OrderData& o) { return o.kind == order.kind; });
      if (same != allOrder.end())
        same->num += order.num;
      else
        allOrder.push_back(order);
    }
  }
}

void GameManager::UpdateNetworkSign() {
  auto* net = pm::Services::Get().reachability.get();
  // Without a reachability service the sign stays hidden, as there is nothing to report a lost
  // connection.
  NodeDisplay::Show(netError, net && net->Get() == pm::NetworkReachability::NotReachable);
}

// ---------------------------------------------------------------- music

void GameManager::SetBGMState() {
  GameSet& g = GameSet::Instance();
  pm::AudioSource* music = bgm.get();
  if (!music) return;
  if (!g.settings().music) {
    music->Stop();
    return;
  }
  // A clip is given only when the source has none, so switching the music back on during a dance
  // goes on with the dance's clip.
  if (!music->clip && g.matter) music->clip = g.matter->BGM.clip;
  // Checked first so that calling this while music plays does not start the clip again.
  if (!music->isPlaying()) music->Play();
}

void GameManager::SetMusicVolume(float volume) {
  if (pm::AudioSource* music = bgm.get()) music->SetVolume(volume);
}

void GameManager::SetBGM(bool isDance) {
  GameSet& g = GameSet::Instance();
  pm::AudioSource* music = bgm.get();
  // With the music setting off nothing is switched, and the source keeps the clip it had.
  if (!g.settings().music || !music || !g.matter) return;
  // The tweens read and write the volume through a handle, since the source may be destroyed while
  // a fade is running.
  auto source = pm::Handle<pm::AudioSource>::From(music);
  auto volume = [source] { return source ? source->volume() : 0.0f; };
  auto setVolume = [source](float v) {
    if (source) source->SetVolume(v);
  };
  // The clip is changed at the bottom of the fade, where the cut cannot be heard: one second down
  // to 0, the swap, then one second up to 1. The fade-in ends at full volume whatever the volume
  // was before.
  pm::DOTween::To(music->node(), volume, setVolume, 0, kMusicFade).OnComplete([source, volume, setVolume, isDance] {
    pm::AudioSource* s = source.get();
    GameSet* game = GameSet::Existing();
    if (!s || !game || !game->matter) return;
    const auto& dances = game->matter->allDanceBGM;
    s->Stop();
    // A dance picks one of its tracks at random; an empty dance list falls back to the ordinary
    // music.
    s->clip = isDance && !dances.empty()
                  ? dances[static_cast<size_t>(pm::Random::Range(0, static_cast<int>(dances.size())))].clip
                  : game->matter->BGM.clip;
    s->SetVolume(0);
    s->Play();
    pm::DOTween::To(s->node(), volume, setVolume, 1, kMusicFade).OnComplete([setVolume] { setVolume(1); });
  });
}

// ---------------------------------------------------------------- joystick and buttons

void GameManager::DealAngle(float angle) {
  if (Player* p = player.get()) p->SetAngle(angle);
}

void GameManager::DealDir(pm::Vector2 dir) {
  if (Player* p = player.get()) p->SetMove(dir);
}

void GameManager::DealTouchOn(bool isOn) {
  // Walking away closes the menu.
  if (HudMenu* menu = hudMenu.get(); menu && isOn) menu->Close();
  // The joystick setting only decides whether the images are drawn. Movement is switched on below
  // in either case, so steering works with the joystick hidden.
  bool shown = GameSet::Instance().settings().joy && isOn;
  for (auto& image : touchNeedHide)
    if (pm::Image* i = image.get()) i->SetEnabled(shown);
  if (Player* p = player.get()) p->SetCanMove(isOn);
}

void GameManager::AddCoin() {
  AudioManager::Play(&Matter::BtnAudio);
  GameSet::Instance().userData.Add_Coin(kAddCoin);
}

void GameManager::CheckTeachState() {
  if (TeachManager* t = GameSet::Instance().teachManager.get()) t->CheckTeachState();
}

void GameManager::TutorialHints(Map& map) {
  if (TeachManager* t = GameSet::Instance().teachManager.get()) t->BuyableTeach(map);
}

void GameManager::ShowAddCoinUIClick() { OpenOffer(addCoinUI, BoostPickups::Slot::AddCoin, false); }
void GameManager::ShowDoubleCoinUIClick() { OpenOffer(doubleCoinUI, BoostPickups::Slot::DoubleCoin, true); }
void GameManager::ShowMoreTakeUIClick() { OpenOffer(moreTakeUI, BoostPickups::Slot::MoreTake, true); }
// Uses the same slot as the double-coin and deal-speed offers, so opening one of the three takes
// the pick-up lying in that shared slot.
void GameManager::ShowAddEatSpeedUIClick() { OpenOffer(eatSpeedUI, BoostPickups::Slot::DoubleCoin, true); }
void GameManager::ShowAddDealSpeedUIClick() { OpenOffer(dealSpeedUI, BoostPickups::Slot::DoubleCoin, true); }

pm::Node* GameManager::PlayerNode() const {
  Player* p = player.get();
  return p ? p->node() : nullptr;
}

pm::Node* GameManager::PlayerCoinNode() const {
  Player* p = player.get();
  return p ? p->coinNode.get() : nullptr;
}

void GameManager::PlayerCoinArrived() {
  if (Player* p = player.get()) p->GiveCoin();
}

bool GameManager::PlayerMayPay() const {
  Player* p = player.get();
  // Without an avatar the answer is yes, so a missing avatar does not block a payment by itself.
  return !p || p->canPay;
}

void GameManager::StopPlayerPaying() {
  if (Player* p = player.get()) p->canPay = false;
}

void GameManager::PlayerLevelChanged() {
  if (Player* p = player.get()) p->SetState();
}

void GameManager::SetLoadingShown(bool shown) { NodeDisplay::Show(loadNode, shown); }

void GameManager::SetHudShown(bool shown) {
  NodeDisplay::Show(AllUI, shown);
  // Station labels and order bubbles sit where the main camera sees their stations.
  NodeDisplay::Show(tipUINode, shown);
  NodeDisplay::Show(DeskHeadUI, shown);
}

// ---------------------------------------------------------------- content

void GameManager::Deserialize(pm::PrefabReader& r) {
  // The texts are the names looked up in the scene's content, so a member renamed in code must
  // keep its old text here unless the content is changed with it.
  r.Ref("touch", touch);
  r.RefList("touchNeedHide", touchNeedHide);
  r.NodeRef("CamNode", CamNode);
  r.Ref("mainCam", mainCam);
  r.Ref("UICam", UICam);
  r.NodeRef("MapNode", MapNode);
  r.Ref("bgm", bgm);
  r.Ref("coinNum", coinNum);
  r.Ref("moneyNum", moneyNum);
  r.Ref("circleUIAni", circleUIAni);
  r.NodeRef("teachNode", teachNode);
  r.NodeRef("redNode", redNode);
  r.NodeRef("NOADBtnNode", NOADBtnNode);
  r.NodeRef("storeBtnNode", storeBtnNode);
  r.NodeRef("MoreGameBtnNode", MoreGameBtnNode);
  r.NodeRef("DoubleCoinBtnNode", DoubleCoinBtnNode);
  r.NodeRef("PayPalBtn", PayPalBtn);
  r.NodeRef("dollerNode", dollerNode);
  r.NodeRef("netError", netError);
  r.NodeRef("doubleCoinTimeShowNode", doubleCoinTimeShowNode);
  r.NodeRef("takeMoreTimeShowNode", takeMoreTimeShowNode);
  r.NodeRef("eatSpeedTimeShowNode", eatSpeedTimeShowNode);
  r.NodeRef("dealSpeedTimeShowNode", dealSpeedTimeShowNode);
  r.Ref("doubleCoinTimeLab", doubleCoinTimeLab);
  r.Ref("takeMoreTimeLab", takeMoreTimeLab);
  r.Ref("eatSpeedTimeLab", eatSpeedTimeLab);
  r.Ref("dealSpeedTimeLab", dealSpeedTimeLab);
  r.NodeRef("AllUI", AllUI);
  r.NodeRef("FlyNodeUI", FlyNodeUI);
  r.NodeRef("MoneyFlyEndNode", MoneyFlyEndNode);
  r.NodeRef("bagItemUI", bagItemUI);
  // Only the template's path is read; its existence is checked at the end of this method.
  r.Get("bagItem", bagItem.path);
  r.NodeRef("toastUINode", toastUINode);
  r.NodeRef("tipUINode", tipUINode);
  r.Ref("writeBG", writeBG);
  r.NodeRef("loadNode", loadNode);
  r.Ref("skinUI", skinUI);
  r.Ref("settingUI", settingUI);
  r.Ref("storeUI", storeUI);
  r.Ref("addCoinUI", addCoinUI);
  r.Ref("doubleCoinUI", doubleCoinUI);
  r.Ref("moreTakeUI", moreTakeUI);
  r.Ref("dealSpeedUI", dealSpeedUI);
  r.Ref("eatSpeedUI", eatSpeedUI);
  r.Ref("takePriceUI", takePriceUI);
  r.Ref("payPalMainUI", payPalMainUI);
  r.Ref("payPalGiveMoneyTipsUI", payPalGiveMoneyTipsUI);
  r.Ref("payPalCountTipsUI", payPalCountTipsUI);
  r.NodeRef("LuckRotateUI", LuckRotateUI);
  r.NodeRef("AllLuckBtn", AllLuckBtn);
  r.NodeRef("FreeLuckNode", FreeLuckNode);
  r.NodeRef("ADLuckNode", ADLuckNode);
  r.NodeRef("CoinLuckNode", CoinLuckNode);
  r.NodeRef("CloseLuckNode", CloseLuckNode);
  r.NodeRef("HideGroup", HideGroup);
  r.Ref("luckBarNum", luckBarNum);
  r.Ref("barIma", barIma);
  r.NodeRef("MaxNode", MaxNode);
  r.Ref("DanceAni", DanceAni);
  r.NodeRef("DeskHeadUI", DeskHeadUI);
  r.NodeRef("addCoinBtnNode", addCoinBtnNode);
  r.NodeRef("skinBtnNode", skinBtnNode);
  r.NodeRef("settingBtnNode", settingBtnNode);
  r.NodeRef("NoADYesBtnNode", NoADYesBtnNode);
  r.NodeRef("NoADNoBtnNode", NoADNoBtnNode);
  r.NodeRef("skinNode", skinNode);
  r.NodeRef("NoADUI", NoADUI);
  r.NodeRef("buttonNode", buttonNode);
  r.Ref("msg", msg);
  r.Ref("msgSon", msgSon);
  r.NodeRef("topBand", topBand);
  r.Ref("hudMenu", hudMenu);
  r.Ref("boostPickups", boostPickups);
  // An empty path is accepted as no template, while a path that leads nowhere is reported as the
  // content is read rather than when the bag is first shown.
  if (!bagItem.empty() && !pm::Resources::Exists(bagItem.path))
    r.Error("bag entry template \"" + bagItem.path + "\" does not exist");
}
