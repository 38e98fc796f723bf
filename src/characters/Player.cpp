/*
 * Runs the avatar on two clocks: the fixed step moves and turns it, then settles its dance and
 * wheel pose, while the frame update straightens the carried stack and places the full marker.
 * SetMove and SetAngle only store input, and nothing moves until the next fixed step reads it.
 * canMove is the shared switch: while it is false, input is dropped and danceTimer grows, and
 * SetCanMove(true) clears that timer, which lets Dance end a dance. Trigger callbacks go through
 * People first, then start or end pads; entering also opens offers and collects desk coins.
 */
#include "characters/Player.h"

#include "characters/PlayerSkin.h"
#include "core/GameManagerHooks.h"
#include "core/Goods.h"
#include "core/NodeDisplay.h"
#include "core/PayPad.h"
#include "core/TipsUI.h"
#include "floor/Desk.h"
#include "floor/Map.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/RectTransform.h"

namespace {
constexpr float kEnterTakeTimer = 0.2f;
constexpr float kEnterPayInterval = 0.4f;
constexpr float kPulseScale = 1.2f;
constexpr float kPulseTime = 0.1f;
// Share of the remaining tilt taken out per frame: a stack leaning 10 degrees leans about 8 after
// one frame.
constexpr float kStackSway = 0.2f;
constexpr float kCamBackTime = 1.0f;

void SetActiveIfChanged(pm::Node* n, bool on) { NodeDisplay::Show(n, on); }
}  // namespace

// skin is not read here, because SetSkinState takes it from the model it spawns.
void Player::Deserialize(pm::PrefabReader& r) {
  People::Deserialize(r);
  r.NodeRef("body", body);
  r.Ref("controller", controller);
  r.NodeRef("coinNode", coinNode);
  r.NodeRef("takingGoodsNodeFather", takingGoodsNodeFather);
}

void Player::Start() {
  if (GameManagerHooks* door = GameManagerHooks::Current()) door->player = pm::Handle<Player>::From(this);
  SetSkinState();
  SetState();
  if (auto* c = controller.get()) c->SetEnabled(true);
}

void Player::SetState() {
  canDealGood = true;
  GameSet& g = GameSet::Instance();
  // Without level records the earlier config stays. The guard also keeps the clamp below valid,
  // since an empty table would give it an upper bound of -1.
  if (!g.matter || g.matter->allPlayerConfig.empty()) return;
  const auto& levels = g.matter->allPlayerConfig;
  // A saved level outside the table uses the nearest record: with 5 levels, 7 gives index 4 and -1
  // gives 0.
  int level = std::clamp(g.userData.PlayerData.level, 0, static_cast<int>(levels.size()) - 1);
  playerConfig = levels[static_cast<size_t>(level)];
  // Steer, Dance and PlaceFullMarker read config, so a new level changes speed and carry limit
  // only through this copy.
  config = playerConfig;
}

void Player::SetSkinState() {
  pm::Node* holder = body.get();
  GameSet& g = GameSet::Instance();
  if (!holder || !g.matter) return;
  for (const auto& child : holder->children()) pm::Destroy(child.get());
  const SkinConfig* worn = g.matter->CheckSkinData(g.userData.nowUsingSkinID);
  pm::Node* model = worn ? worn->GameBody.Instantiate(holder) : nullptr;
  if (!model) return;
  // The model stays at the holder's origin; Animate raises the holder itself to suit the wheels.
  model->SetLocalPosition(pm::Vector3(0.0f));
  ani = pm::Handle<pm::Animator>::From(model->GetComponent<pm::Animator>());
  skin = pm::Handle<PlayerSkin>::From(model->GetComponent<PlayerSkin>());
  // worn cannot be null here, since a model is spawned only from a skin that was found.
  if (!skin) pm::Log::Error("Player: skin \"", worn->id, "\" (", worn->GameBody.path, ") has no PlayerSkin");
}

// Angles that arrive while movement is off are dropped, so the avatar later turns from the last
// accepted one.
void Player::SetAngle(float angle) {
  if (canMove) nowAngle = angle;
}

void Player::SetMove(pm::Vector2 speed) {
  if (!canMove) {
    Ani_speed = 0;
    return;
  }
  // The offset is scaled by frame time and capped at 1: a length of 30 at 1/60 s gives 0.5, and
  // 120 gives 2, cut to 1.
  nowSpeed = pm::Mathf::Clamp01(glm::length(speed) * pm::Time::deltaTime());
  Ani_speed = nowSpeed;
}

// Speed is zeroed both ways, so walking resumes only with the next SetMove. The dance timer is
// cleared only when movement is allowed, so repeated calls with false do not restart the wait.
void Player::SetCanMove(bool can) {
  Ani_speed = 0;
  canMove = can;
  nowSpeed = 0;
  if (can) danceTimer = 0;
}

void Player::SayHi() {
  if (auto* a = ani.get()) a->SetTrigger("Hello");
}

void Player::GiveCoin() {
  // A coin that lands during a pulse adds none, so two scale tweens never compete for the node.
  if (quence.IsActive()) return;
  pm::Node* n = node();
  quence = pm::DOTween::Sequence(n);
  quence.Append(pm::DOScale(n, kPulseScale, kPulseTime));
  quence.Append(pm::DOScale(n, 1.0f, kPulseTime));
}

// ---------------------------------------------------------------- fixed step

void Player::FixedUpdate() {
  float dt = pm::Time::fixedDeltaTime();
  // Steer goes first because it advances danceTimer, which Dance tests in the same step.
  Steer(dt);
  Dance();
  Animate();
}

void Player::Steer(float dt) {
  pm::CharacterController* c = controller.get();
  if (canMove) {
    // A distance per step, not per second.
    if (c) c->Move(node()->forward() * (nowSpeed * config.moveSpeed * kStepScale));
    pm::Quaternion facing = pm::Quat::Euler(0, nowAngle + kViewYaw, 0);
    // Half the remaining turn is made each step: 80 degrees off becomes about 40, then 20, then
    // 10.
    node()->SetRotation(pm::Quat::Lerp(node()->rotation(), facing, kTurnFactor));
  } else {
    danceTimer += dt;
  }
  // Falling is a separate move, so it also applies while steering is off. The rate is constant: a
  // 0.02 s step drops 0.196 units.
  if (c) c->Move(pm::Vector3(0, -kFall * dt, 0));
}

void Player::Dance() {
  GameSet& g = GameSet::Instance();
  // With either switch off, both the start and the stop below are skipped.
  if (!g.canDance || !g.canDance2) return;
  GameManagerHooks* door = GameManagerHooks::Current();
  pm::Animator* a = ani.get();
  pm::Animation* danceAni = door ? door->DanceAni.get() : nullptr;
  if (danceTimer > kDanceAfter) {
    SetActiveIfChanged(takingGoodsNodeFather.get(), false);
    // This latch lets a dance be picked once per idle spell; otherwise each fixed step would draw
    // a new one and restart the music.
    if (canSetDance) {
      canSetDance = false;
      if (a) a->SetInteger("DanceKind", pm::Random::Range(0, kDances));
      if (danceAni) danceAni->Play();
      if (door) door->SetBGM(true);
    }
    if (a) a->speed = 1;
    return;
  }
  canSetDance = true;
  SetActiveIfChanged(takingGoodsNodeFather.get(), true);
  if (a) {
    // Dances are drawn from 0 upwards, so -1 stands for none.
    a->SetInteger("DanceKind", -1);
    a->speed = config.aniSpeed;
  }
  // The isPlaying test keeps the music switch and the camera tween from being repeated in every
  // walking step. door is set here, because danceAni came from it.
  if (danceAni && danceAni->isPlaying()) {
    danceAni->Stop();
    door->SetBGM(false);
    if (pm::Node* cam = door->CamNode.get()) pm::DORotate(cam, pm::Vector3(0.0f), kCamBackTime);
  }
}

void Player::Animate() {
  bool wheels = playerConfig.haveWheel;
  Ani_onWheel = wheels ? 1.0f : 0.0f;
  if (pm::Animator* a = SendAnimator()) a->SetFloat("onWheel", Ani_onWheel);
  if (pm::Node* b = body.get()) {
    pm::Vector3 at(0, wheels ? kBodyHeightOnWheels : kBodyHeight, 0);
    // The position is written only when it differs, so the node is not marked as moved on every
    // step.
    if (b->localPosition() != at) b->SetLocalPosition(at);
  }
  if (PlayerSkin* s = skin.get())
    for (const auto& w : s->allWheel) SetActiveIfChanged(w.get(), wheels);
}

// ---------------------------------------------------------------- frame

void Player::Update() {
  GameManagerHooks* door = GameManagerHooks::Current();
  // Must be refreshed before PlaceFullMarker, which hides the marker while moreTake holds.
  moreTake = door && door->isMoreTake;
  PlaceFullMarker();
  pm::Node* father = takingGoodsNodeFather.get();
  PlayerSkin* s = skin.get();
  if (father && s && s->takingNode) father->SetRotation(s->takingNode->rotation());
  if (pm::Node* stack = takingGoodsNode.get()) {
    // Only the yaw is kept, so the stack eases upright while still facing the way it is turned.
    pm::Quaternion upright = pm::Quat::Euler(0, stack->eulerAngles().y, 0);
    stack->SetRotation(pm::Quat::Lerp(stack->rotation(), upright, kStackSway));
  }
}

void Player::PlaceFullMarker() {
  GameManagerHooks* door = GameManagerHooks::Current();
  pm::Node* marker = door ? door->MaxNode.get() : nullptr;
  if (!marker) return;
  bool full = !moreTake && static_cast<int>(takingGoods.size()) >= config.takeMax;
  SetActiveIfChanged(marker, full);
  pm::Node* stack = takingGoodsNode.get();
  // A hidden marker needs no placing, and without a stack there is no point to place it over.
  if (!full || !stack) return;
  auto* rt = marker->GetComponent<pm::RectTransform>();
  if (!rt) return;
  // The height follows the carry limit, not the current load: takeMax 4 puts the marker 4 * 0.5 +
  // 1.5 = 3.5 units above the stack's base position.
  TipsUI::PlaceAt(*rt, stack->position() + pm::Vector3(0, static_cast<float>(config.takeMax) * 0.5f + 1.5f, 0),
                  TipsUI::Footprint(*rt, *rt), LabelLayout::Kind::Marker, &markerAt_);
}

// ---------------------------------------------------------------- zones

void Player::ResetCadence(pm::Collider& volume, bool entering) {
  if (entering) SetTakeTimer(volume, kEnterTakeTimer);
  payNeedTime = kEnterPayInterval;
}

bool Player::StartOrEndPad(TriggerZone zone, pm::Collider& volume, Map& map, bool entering) {
  if (TriggerZones::IsPayPad(zone)) {
    ResetCadence(volume, entering);
    if (PayPad* pad = PadOf(zone, volume, map)) entering ? pad->PayStart() : pad->PayEnd();
    // The next-map pad takes coins whatever the avatar's canPay says.
    if (entering && zone != TriggerZone::NextLevel) canPay = true;
    // True even when PadOf finds no pad, so the caller never treats a pay zone as an offer.
    return true;
  }
  if (zone != TriggerZone::Throw) return false;
  ResetCadence(volume, entering);
  if (entering) {
    map.ThrowStart();
    canPay = true;
  } else {
    map.ThrowEnd();
  }
  return true;
}

void Player::OnTriggerEnter(pm::Collider* other) {
  People::OnTriggerEnter(other);
  Map* map = CurrentMap();
  if (!other || !map) return;
  TriggerZone zone = TriggerZones::Of(other->node()->tag);
  if (StartOrEndPad(zone, *other, *map, true)) return;
  GameManagerHooks* door = GameManagerHooks::Current();
  switch (zone) {
    case TriggerZone::MoreTake: door->ShowMoreTakeUIClick(); break;
    case TriggerZone::DoubleMoney: door->ShowDoubleCoinUIClick(); break;
    case TriggerZone::GiveMoney:
      Feedback(nullptr, &GameSet::Teach_TakeFreeCoin);
      door->ShowAddCoinUIClick();
      break;
    case TriggerZone::DealSpeed: door->ShowAddDealSpeedUIClick(); break;
    case TriggerZone::EatSpeed: door->ShowAddEatSpeedUIClick(); break;
    case TriggerZone::Coin:
      // The loop runs one index past the list to include the VIP desk: with 3 desks, index 3
      // stands for VIPDesk.
      for (size_t i = 0; i <= map->desks.size(); ++i) {
        Desk* d = i < map->desks.size() ? map->desks[i].get() : map->VIPDesk.get();
        // Touching a coin collects only from the desk that owns it, and only once that desk has
        // reached takeMoney.
        if (d && d->CheckWhoCoin(other->node()) && d->state == DeskState::takeMoney) d->TakeMoney();
      }
      break;
    default: break;
  }
}

void Player::OnTriggerExit(pm::Collider* other) {
  People::OnTriggerExit(other);
  // Only pads and the bin react to leaving; the offers and coins act on entry alone.
  if (Map* map = CurrentMap(); other && map) StartOrEndPad(TriggerZones::Of(other->node()->tag), *other, *map, false);
}
