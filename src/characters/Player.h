#pragma once
#include "core/PlayerConfig.h"
#include "floor/People.h"
#include "platform/engine/Tween.h"

namespace pm {
class CharacterController;
}
class PlayerSkin;

// The player's cook: steered by the movement joystick (through the scene
// controller), it carries goods like every People, pays into pads while it
// stands still on them, dances when left alone, wears a skin, and opens the
// boost, wheel and seller offers it walks into.
class Player : public People {
 public:
  static constexpr float kDanceAfter = 8.0f;  // seconds standing still
  static constexpr float kViewYaw = 30.0f;    // the camera's turn: joystick up walks into the screen
  static constexpr float kStepScale = 0.1f;   // moveSpeed per fixed step
  static constexpr float kTurnFactor = 0.5f;  // share of the turn made per fixed step
  static constexpr float kFall = 9.8f;        // units per second, always
  static constexpr float kBodyHeight = 0.06f;
  static constexpr float kBodyHeightOnWheels = 0.3f;
  static constexpr int kDances = 10;

  pm::Handle<pm::Node> body;
  pm::Handle<pm::CharacterController> controller;
  pm::Handle<pm::Node> coinNode;
  pm::Handle<pm::Node> takingGoodsNodeFather;
  pm::Handle<PlayerSkin> skin;
  bool canPay = true;
  bool canMove = false;
  float nowSpeed = 0;
  float nowAngle = 0;
  float Ani_onWheel = 0;
  pm::Tween quence;
  float danceTimer = 0;
  bool canSetDance = true;
  // The current level record with its wheels flag (config holds its
  // PeopleConfig part).
  PlayerConfig playerConfig;

  void SetState() override;
  // Puts on the worn skin (destroying the old model); stack, level and
  // position stay.
  void SetSkinState();
  void SetAngle(float angle);
  // `speed`: the joystick's raw offset in canvas units.
  void SetMove(pm::Vector2 speed);
  void SetCanMove(bool can);
  void SayHi();
  // A flying coin reached coinNode: a short pulse (one at a time).
  void GiveCoin();
  bool IsAvatar() const override { return true; }

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(pm::Collider* other) override;
  void OnTriggerExit(pm::Collider* other) override;
  void Deserialize(pm::PrefabReader& r) override;

 protected:
  bool PaysNow() const override { return !canMove; }

 private:
  void Steer(float dt);
  void Dance();
  void Animate();
  void PlaceFullMarker();
  // payNeedTime 0.4 on entering or leaving a pad, and the pad's exchange
  // clock 0.2 on entering it.
  void ResetCadence(pm::Collider& volume, bool entering);
  // Entering or leaving a pay pad or the waste bin; false for other zones.
  bool StartOrEndPad(TriggerZone zone, pm::Collider& volume, Map& map, bool entering);
  pm::Vector2 markerAt_{-1e9f, -1e9f};  // where the full marker was last put
};
