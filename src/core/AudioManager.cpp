#include "core/AudioManager.h"

#include "core/GameSet.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"

void AudioManager::Awake() {
  if (!source) source = pm::Handle<pm::AudioSource>::From(node()->GetComponent<pm::AudioSource>());
  pm::DontDestroyOnLoad(node());
  GameSet& g = GameSet::Instance();
  // A sound player that survives every scene load would otherwise pile up
  // one per load: the newest takes over and the older one goes.
  if (AudioManager* old = g.audioManager.get(); old && old != this) pm::Destroy(old->node());
  g.audioManager = pm::Handle<AudioManager>::From(this);
}

void AudioManager::PlayAudio(const std::shared_ptr<pm::AudioClip>& clip) {
  GameSet& g = GameSet::Instance();
  if (g.settings().music && clip)
    if (auto* s = source.get()) s->PlayOneShot(clip);
  if (clip && g.matter && clip == g.matter->BtnAudio.clip) g.Shake(AllShake::btn);
}

void AudioManager::Deserialize(pm::PrefabReader& r) { r.Ref("source", source); }

void AudioManager::Play(SoundRef Matter::*clip) {
  GameSet* g = GameSet::Existing();
  if (!g || !g->matter) return;
  if (AudioManager* a = g->audioManager.get()) a->PlayAudio((*g->matter).*clip);
}
