#pragma once
#include <memory>

#include "core/SoundRef.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class Matter;

// Plays one-shot sound effects. Survives scene loads; the most recently
// woken one is the game's sound player.
class AudioManager : public pm::Component {
 public:
  pm::Handle<pm::AudioSource> source;

  // Plays `clip` once while music is on; the button sound also gives the
  // button haptic pulse, whatever the music setting.
  void PlayAudio(const std::shared_ptr<pm::AudioClip>& clip);
  void PlayAudio(const SoundRef& clip) { PlayAudio(clip.clip); }
  // Plays a clip of the configuration asset through the game's sound player
  // (nothing before the asset or a sound player exists).
  static void Play(SoundRef Matter::*clip);

  void Awake() override;
  void Deserialize(pm::PrefabReader& r) override;
};
