#pragma once
#include <memory>
#include <string>
#include <vector>

#include "floor/LuckRotate.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Tween.h"

namespace pm {
class AudioClip;
class AudioSource;
class Camera;
class Node;
class ParticleSystem;
}  // namespace pm
class LuckItem;
class UserData;

// The lucky wheel (the map's LuckRotate): six slots drawn from the prize
// table, its own camera and sounds. Opening its view places the avatar in
// front of it and stops it; a spin decides the prize, grants and saves it
// at once (a spin is never lost to a closed game), turns ten times and
// more for 3.5 s to stop inside the winning slot, then shows the prize and
// draws six new slots.
class LuckWheel : public LuckRotate {
 public:
  static constexpr float kSector = 60;       // degrees per slot; slot i covers 60 i … 60 i + 60
  static constexpr float kExtraTurn = 3600;  // ten full turns before the slot
  static constexpr float kTurnTime = 3.5f;
  static constexpr float kTilt = -45;      // the disc leans back
  static constexpr float kViewAngle = 74;  // the wheel camera's field of view once zoomed in
  static constexpr float kZoomTime = 0.5f;
  static constexpr float kPanelDelay = 0.5f;  // after the wheel stops, then again before new slots
  static constexpr float kItemRadius = 1.0f;

  pm::Handle<pm::Node> rotateNode;
  std::vector<pm::Handle<LuckItem>> allItem;
  pm::Handle<pm::Camera> camNode;
  pm::Handle<pm::AudioSource> source;  // the wheel's ambient loop
  float disMax = 10, disMin = 3;
  pm::Handle<pm::Node> playerGo;
  std::shared_ptr<pm::AudioClip> rotateStart, rotateEnd, ambient;
  pm::Handle<pm::ParticleSystem> eff;

  void ShowUI() override;
  void HideUI() override;
  bool StartRotate() override;
  bool IsTurning() const override { return turning_; }
  // The six slots' icons and labels from the record's slots.
  void SetUIState();
  // The slot the last spin stopped in (-1 before any), and the disc's turn now.
  int lastSlot() const { return lastSlot_; }
  float angle() const { return angle_; }

  // The prize `index` of the table, granted now and saved; the prize panel's
  // message, skin and cash amount.
  struct Won {
    std::string msg, skinID;
    int money = 0;
  };
  static Won Payout(int index);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  void SetAngle(float a);
  void Stopped(int index, Won won);
  bool turning_ = false;
  int lastSlot_ = -1;
  float angle_ = 0;
  pm::Tween spin_;
};
