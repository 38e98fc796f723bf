#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace pm {
class Node;
class Rigidbody;
}  // namespace pm

// A coin model (a rigid body with a collider). Lying in a pile or a bill it
// falls onto what is below it; once it has come to rest its body is switched
// off, so coins lying still cost nothing per step (it stays a loose thing the
// coins above rest on). Once collected it homes in on its target, turning
// halfway towards it and shrinking every frame, and vanishes on arrival with
// the avatar's coin pulse.
class Coin : public pm::Component {
 public:
  static constexpr int kMinSpeed = 12;
  static constexpr int kMaxSpeed = 17;
  static constexpr float kArrived = 0.5f;
  static constexpr float kTurn = 0.5f;
  static constexpr float kShrink = 0.03f;
  static constexpr float kFlyingScale = 0.3f;
  static constexpr float kRoll = 90.0f;  // the coin flies on edge
  static constexpr int kStillSteps = 2;  // fixed steps without falling that count as resting
  static constexpr float kStill = 1e-4f;

  pm::Handle<pm::Node> target;  // none while the coin lies still
  float Speed = 0;              // units per second

  // Starts flying to `to` at a whole speed from 12 to 17.
  void SetState(pm::Node* to);
  // Flies to the avatar's coin point; without an avatar the coin just goes.
  void FlyToAvatar();

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  pm::Handle<pm::Rigidbody> body_;
  // Where and how the coin flew last frame, in world space: read back from
  // the node only when something else has moved it since (its version).
  pm::Vector3 flyPosition_{0.0f};
  pm::Quaternion flyRotation_{1, 0, 0, 0};
  uint32_t flownVersion_ = 0;
  float lastHeight_ = 0;
  int stillSteps_ = 0;
  bool resting_ = false;
};
