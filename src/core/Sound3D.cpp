/*
 * Sets the volume of an ambient source on each fixed step from how far the avatar is, and calls
 * the source only when the volume changed.
 */
#include "core/Sound3D.h"

#include <algorithm>

#include "core/GameManagerHooks.h"
#include "core/GameSet.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"

void Sound3D::Awake() {
  if (!source) source = pm::Handle<pm::AudioSource>::From(node()->GetComponent<pm::AudioSource>());
}

float Sound3D::VolumeNow() const {
  GameSet* g = GameSet::Existing();
  if (!g || !g->settings().music || disMax <= 0) return 0;
  GameManagerHooks* door = GameManagerHooks::Current();
  pm::Node* avatar = door ? door->PlayerNode() : nullptr;
  if (!avatar) return 0;
  float d = pm::Vec::Distance(node()->position(), avatar->position());
  // With disMax 10, an avatar 4 units away gives 0.6. The disMax test above keeps this division
  // from dividing by zero.
  return std::clamp(1.0f - d / disMax, 0.0f, 1.0f);
}

void Sound3D::FixedUpdate() {
  if (auto* s = source.get()) {
    float v = VolumeNow();
    if (s->volume() != v) s->SetVolume(v);
  }
}

void Sound3D::Deserialize(pm::PrefabReader& r) {
  r.Ref("source", source);
  r.Get("disMax", disMax);
}
