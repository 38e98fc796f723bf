#pragma once
#include "core/SoundRef.h"
#include "farms/FarmAnimal.h"

namespace pm {
class Animator;
class AudioSource;
class ParticleSystem;
}  // namespace pm
class Matter;

// What both kinds of chicken share (the fed pen chickens and the free-range
// ones): a small model while growing and a big one when ready (exactly one
// is shown, its animator hearing "Speed" and "Eat"), fleeing from walls, the
// feed tray and the avatar, idle actions every 3 to 5 seconds while the
// avatar is away, and clucks that do not come too often.
class Chicken : public FarmAnimal {
 public:
  static constexpr float kBigSpeed = 3.0f;
  static constexpr float kSmallSpeed = 2.5f;
  static constexpr float kNear = 3.0f;    // the avatar closer than this: run
  static constexpr float kFar = 5.0f;     // closer than this: walk away
  static constexpr float kStand = -0.5f;  // ani_Speed of a chicken standing about
  static constexpr float kWalk = 0.5f;
  static constexpr float kRun = 1.0f;
  static constexpr int kTakenParticles = 15;

  pm::Handle<pm::Animator> BigChickenAni, SmallChickenAni;
  pm::Handle<pm::AudioSource> audioSource;
  float ani_Speed = kStand;  // the animator's "Speed"; at or below 0 it stands
  bool ani_Eat = false;      // the animator's "Eat": pecking, not moving
  pm::Handle<pm::ParticleSystem> eff;
  bool canChangeAudio = true;
  float canChangeAudioTimer = 0.5f;
  bool canEat = false;  // not fleeing
  float idleStateTimer = 3;

  // Plays `clip` on the chicken's own source, with music on and at most one
  // new sound every half to whole second.
  void PlayAudio(const SoundRef& clip);

  Chicken() { MaxSpeed = kBigSpeed; }
  void Start() override;
  void Deserialize(pm::PrefabReader& r) override;

 protected:
  // Cooldowns, model, walking, turning, the wall ray and the avatar check,
  // in this order.
  void CommonStep(float dt);
  // The avatar check: flee and cluck within 5 units, else the idle actions.
  void CheckAvatar(float dt);
  // The ripe item at the chicken, with its burst of feathers; null when not ready.
  Goods* TakeRipe();
  // Free-range chickens peck where they stand in the first idle action.
  virtual bool PecksWhenIdle() const { return false; }

 private:
  void ShowModel();
  void IdleAction();
  // The ready chicken's clip, or the small one's walking cluck.
  const SoundRef& Sound(SoundRef Matter::*big) const;
};
