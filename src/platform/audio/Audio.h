#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/PlayedSounds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pm {

uint64_t NextAudioClipId();

// A sound: mono float samples synthesised from a recipe in assets/audio/.
// A clip from AudioClips is synthesised when a backend first asks for its
// samples (Rendered), so a run that plays nothing (headless) never pays for
// it; its recipe is checked and its length known at once all the same.
struct AudioClip {
  uint64_t id = NextAudioClipId();  // backends cache their copies by it
  std::string name;
  int sampleRate = 22050;
  mutable std::vector<float> samples;                           // as synthesised so far
  size_t frames = 0;                                            // what the samples will number
  mutable std::function<void(std::vector<float>&)> synthesise;  // still to run, if set
  const std::vector<float>& Rendered() const {
    if (synthesise) {
      auto run = std::move(synthesise);
      synthesise = nullptr;
      run(samples);
    }
    return samples;
  }
  float length() const {
    size_t n = std::max(frames, samples.size());
    return n == 0 ? 0.0f : static_cast<float>(n) / sampleRate;
  }
};

class AudioSource;

// Where sound goes. The null backend keeps a record of what would play.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void PlayOneShot(AudioSource& src, const AudioClip& clip, float volumeScale) = 0;
  virtual void Play(AudioSource& src) = 0;
  virtual void Stop(AudioSource& src) = 0;
  virtual void SourceChanged(AudioSource& src) = 0;  // volume, pitch, loop
  virtual void SourceDestroyed(AudioSource& src) = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual bool IsPlaying(const AudioSource& src) const = 0;
  virtual void Update() {}
  // False for a backend that only records what would play: it needs no samples.
  virtual bool playsSound() const { return true; }
  // A new process state: clips of the old one are no longer needed.
  virtual void ReleaseClips() {}
};

class NullAudioBackend : public AudioBackend {
 public:
  void PlayOneShot(AudioSource& src, const AudioClip& clip, float volumeScale) override;
  void Play(AudioSource& src) override;
  void Stop(AudioSource& src) override;
  void SourceChanged(AudioSource&) override {}
  void SourceDestroyed(AudioSource& src) override;
  void SetPaused(bool p) override { paused = p; }
  bool IsPlaying(const AudioSource& src) const override;
  bool playsSound() const override { return false; }
  PlayedSounds played;
  std::vector<const AudioSource*> looping;
  bool paused = false;
};

// Process-wide audio state: the backend and the global listener pause.
class Audio {
 public:
  static AudioBackend& backend();
  static void SetBackend(std::unique_ptr<AudioBackend> b);
  static NullAudioBackend* nullBackend();  // when the null backend is in use
  static void SetListenerPaused(bool paused);
  static bool listenerPaused();
};

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;

  float volume() const { return volume_; }
  float pitch() const { return pitch_; }
  void SetVolume(float v);
  void SetPitch(float p);
  void SetLoop(bool l);
  void Play();
  void Stop();
  void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1.0f);
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Deserialize(PrefabReader& r) override;

 private:
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
};

}  // namespace pm
