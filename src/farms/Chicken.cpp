/*
 * Moves and animates a chicken step by step. CommonStep shows the right model and walks at the
 * current speed, then ends with the avatar check, which either makes the chicken flee or counts
 * down to a random idle action. That check sets ani_Speed and ani_Eat, so its choice reaches the
 * animator and the walking on the next step. isReady selects the model, the top speed and the
 * sounds, and TakeRipe clears it.
 */
#include "farms/Chicken.h"

#include <algorithm>

#include "core/ExtendFun.h"
#include "core/GameSet.h"
#include "core/NodeDisplay.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"
#include "platform/render/ParticleSystem.h"

namespace {
constexpr float kMinPitch = 0.8f, kMaxPitch = 1.3f;
constexpr float kMinAudioPause = 0.5f, kMaxAudioPause = 1.0f;
constexpr int kMinIdle = 3, kMaxIdle = 5;  // whole seconds between idle actions
constexpr float kStrollTime = 1.0f;
// Returned by reference when there is no Matter, so it must outlive the call; its null clip makes
// PlayAudio return at once.
const SoundRef kNoSound;
}  // namespace

void Chicken::Deserialize(pm::PrefabReader& r) {
  FarmAnimal::Deserialize(r);
  r.Ref("BigChickenAni", BigChickenAni);
  r.Ref("SmallChickenAni", SmallChickenAni);
  r.Ref("audioSource", audioSource);
  r.Ref("eff", eff);
}

void Chicken::Start() {
  FarmAnimal::Start();
  if (pm::AudioSource* s = audioSource.get()) s->SetPitch(pm::Random::Range(kMinPitch, kMaxPitch));
}

void Chicken::CommonStep(float dt) {
  if (canChangeAudioTimer > 0) {
    canChangeAudioTimer -= dt;
  } else {
    canChangeAudio = true;
  }
  CountDownAngle(dt);
  // Must come before Walk, since it sets MaxSpeed for the chicken's current size.
  ShowModel();
  // Standing is a negative speed (kStand), raised to 0 here so that the chicken does not walk
  // backwards. A big chicken at kWalk gets 3 * 0.5 = 1.5.
  if (!ani_Eat) Walk(MaxSpeed * std::max(ani_Speed, 0.0f), dt);
  TurnToTarget();
  LookAhead(true);
  CheckAvatar(dt);
}

void Chicken::ShowModel() {
  pm::Animator* big = BigChickenAni.get();
  pm::Animator* small = SmallChickenAni.get();
  if (big) NodeDisplay::Show(big->node(), isReady);
  if (small) NodeDisplay::Show(small->node(), !isReady);
  MaxSpeed = isReady ? kBigSpeed : kSmallSpeed;
  if (pm::Animator* shown = isReady ? big : small) {
    shown->SetFloat("Speed", ani_Speed);
    shown->SetBool("Eat", ani_Eat);
  }
}

const SoundRef& Chicken::Sound(SoundRef Matter::*big) const {
  GameSet& g = GameSet::Instance();
  if (!g.matter) return kNoSound;
  return isReady ? (*g.matter).*big : g.matter->SmallChickenWalkAudio;
}

void Chicken::CheckAvatar(float dt) {
  float d = 0;
  pm::Vector3 avatar;
  bool seen = AvatarDistance(d, avatar);
  if (seen && d > kNear && d < kFar) {
    RunAway(avatar);
    ani_Speed = kWalk;
    PlayAudio(Sound(&Matter::BigChickenIdleAudio));
    canEat = false;
    return;
  }
  if (seen && d < kNear) {
    RunAway(avatar);
    ani_Speed = kRun;
    PlayAudio(Sound(&Matter::BigChickenRunAudio));
    canEat = false;
    return;
  }
  // Both fleeing branches return earlier, so the idle countdown stands still during a flight and
  // resumes afterwards.
  idleStateTimer -= dt;
  if (idleStateTimer <= 0) {
    // The upper bound is exclusive for whole numbers, so the + 1 lets kMaxIdle itself come up.
    idleStateTimer = static_cast<float>(pm::Random::Range(kMinIdle, kMaxIdle + 1));
    IdleAction();
  }
  canEat = true;
}

void Chicken::IdleAction() {
  const SoundRef& idle = Sound(&Matter::BigChickenIdleAudio);
  switch (pm::Random::Range(0, 4)) {
    case 0:
      ani_Speed = 0;
      PlayAudio(idle);
      if (PecksWhenIdle()) ani_Eat = true;
      // Returns early because the reset at the end of the method would clear the pecking just
      // started.
      return;
    case 1:
      ani_Speed = kStand;
      PlayAudio(idle);
      break;
    case 2:
      if (isReady) {
        if (pm::Animator* big = BigChickenAni.get()) big->SetTrigger("Honk");
        if (GameSet::Instance().matter) PlayAudio(GameSet::Instance().matter->BigChickenSayAudio);
      } else {
        ani_Speed = kStand;
        PlayAudio(idle);
      }
      break;
    default:
      ani_Speed = kWalk;
      // The stroll ends by itself after kStrollTime; the handle covers a chicken destroyed in the
      // meantime.
      ExtendFun::DelayDoSecond(this, kStrollTime, [me = pm::Handle<Chicken>::From(this)] {
        if (Chicken* c = me.get()) c->ani_Speed = 0;
      });
      PlayAudio(idle);
      break;
  }
  if (PecksWhenIdle()) ani_Eat = false;
}

void Chicken::PlayAudio(const SoundRef& clip) {
  if (!GameSet::Instance().settings().music || !canChangeAudio || !clip.clip) return;
  // The pause starts before the source is examined, so it also runs when the same clip is still
  // playing and nothing new starts.
  canChangeAudio = false;
  canChangeAudioTimer = pm::Random::Range(kMinAudioPause, kMaxAudioPause);
  pm::AudioSource* s = audioSource.get();
  if (!s) return;
  // A different clip replaces the current one at once, while the same clip is left to finish
  // before it starts again.
  if (s->clip != clip.clip) {
    s->clip = clip.clip;
    s->Play();
  } else if (!s->isPlaying()) {
    s->Play();
  }
}

Goods* Chicken::TakeRipe() {
  if (!isReady) return nullptr;
  Goods* item = MakeItem(kind, *node());
  // The ripe state is cleared only once the item exists, so a failed MakeItem leaves the chicken
  // ready for another try.
  if (!item) return nullptr;
  isReady = false;
  eatTimer = 0;
  if (pm::ParticleSystem* e = eff.get()) e->Emit(kTakenParticles);
  return item;
}
