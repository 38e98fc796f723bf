#pragma once
#include "farms/FarmItem.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace pm {
class CharacterController;
class Collider;
}  // namespace pm

// What every animal that roams its pen or pond shares (chickens of both
// kinds, fish): it walks along its facing with its character controller,
// turns a tenth of the way towards TargetRot every step, and flees (RunAway)
// from walls it sees ahead and from the avatar, at most once every half
// second.
class FarmAnimal : public FarmItem {
 public:
  static constexpr float kTurnFactor = 0.1f;
  static constexpr float kTurned = 0.999999f;   // |dot| of rotations a hair apart
  static constexpr float kLookAhead = 2.0f;     // units the wall ray reaches
  static constexpr float kRayHeight = 0.3f;     // above the animal's feet
  static constexpr float kTurnCooldown = 0.5f;  // seconds between two flights
  static constexpr float kFleeSpread = 20.0f;   // degrees either way
  static constexpr float kFall = -1.0f;         // the downward part of a move off the floor
  static constexpr float kHold = -0.05f;        // the downward part of a move on the floor
  static constexpr float kRespawnDelay = 0.1f;  // seconds a reset animal is away
  static constexpr const char* kPenTag = "ChickenCanMove";
  static constexpr const char* kWallTag = "Wall";

  pm::Handle<pm::CharacterController> controller;
  float MaxSpeed = 1;
  pm::Quaternion TargetRot{1, 0, 0, 0};  // the heading it turns towards
  bool canChangeAngle = true;
  float canChangeAngleTimer = 0.5f;
  float bornTime = 0;  // seconds of growth (chickens) or of feed (fish)
  float eatTimer = 0;

  // Heads straight away from `dangerPos` (seen from above), give or take
  // 20 degrees; refused while the last flight's half second runs. The
  // animal turns over the following steps.
  void RunAway(const pm::Vector3& dangerPos);

  void Start() override;
  void Deserialize(pm::PrefabReader& r) override;

 protected:
  // The set-up every farm gives its animals: how long they grow, what they
  // yield; they start growing.
  void Grow(float time, AllGoodsKind yields);
  // The angle cooldown of one step.
  void CountDownAngle(float dt);
  // Walks `speed` units per second along the facing (and down onto the floor).
  void Walk(float speed, float dt);
  void TurnToTarget();
  // Flees from a wall (or, with `trayToo`, the feed tray) the ray sees ahead;
  // looks only when it may flee.
  void LookAhead(bool trayToo);
  // Distance to the avatar, with its position; false without an avatar.
  bool AvatarDistance(float& d, pm::Vector3& at) const;
  // Takes the animal off the floor and puts it back at `spot` 0.1 s later;
  // the wait runs on `keeper` (the farm), since the animal's own object is
  // inactive meanwhile. Without a keeper it is back at once.
  void Respawn(pm::Node* spot, pm::Component* keeper);
  // Whether an exit from `other` means the animal walked out of its pen or
  // pond. An animal switched off and on while inside a pen (reset after
  // straying into a neighbouring one) hears an exit from the pen it still
  // stands in; that one does not count, or the resets would never end.
  bool LeftPen(pm::Collider* other);
};
