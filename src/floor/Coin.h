#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class Node;
}

// A coin model (a rigid body with a collider). Once collected it homes in on
// its target, turning halfway towards it and shrinking every frame, and
// vanishes on arrival with the avatar's coin pulse.
class Coin : public pm::Component {
 public:
  static constexpr int kMinSpeed = 12;
  static constexpr int kMaxSpeed = 17;
  static constexpr float kArrived = 0.5f;
  static constexpr float kTurn = 0.5f;
  static constexpr float kShrink = 0.03f;
  static constexpr float kFlyingScale = 0.3f;
  static constexpr float kRoll = 90.0f;  // the coin flies on edge

  pm::Handle<pm::Node> target;  // none while the coin lies still
  float Speed = 0;              // units per second

  // Starts flying to `to` at a whole speed from 12 to 17.
  void SetState(pm::Node* to);
  // Flies to the avatar's coin point; without an avatar the coin just goes.
  void FlyToAvatar();

  void Update() override;
};
