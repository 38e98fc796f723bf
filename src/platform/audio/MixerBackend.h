#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"

namespace pm {

// Plays AudioSources on a device: each source that plays (music, loops) has
// its own voice; one-shots share a small pool so that several overlap, and
// when all are busy the oldest gives way. The listener pause holds every
// voice and resumes exactly those that were sounding.
class MixerBackend : public AudioBackend {
 public:
  static constexpr int kOneShotVoices = 12;
  explicit MixerBackend(std::unique_ptr<AudioDevice> device);
  ~MixerBackend() override;

  void PlayOneShot(AudioSource& src, const AudioClip& clip, float volumeScale) override;
  void Play(AudioSource& src) override;
  void Stop(AudioSource& src) override;
  void SourceChanged(AudioSource& src) override;
  void SourceDestroyed(AudioSource& src) override;
  void SetPaused(bool paused) override;
  bool IsPlaying(const AudioSource& src) const override;
  void ReleaseClips() override;

  AudioDevice& device() { return *device_; }
  int busyOneShots() const;

 private:
  AudioDevice::BufferId BufferFor(const AudioClip& clip);
  AudioDevice::VoiceId VoiceFor(AudioSource& src);
  int PickOneShotVoice();

  std::unique_ptr<AudioDevice> device_;
  std::unordered_map<uint64_t, AudioDevice::BufferId> buffers_;
  std::unordered_map<const AudioSource*, AudioDevice::VoiceId> voices_;
  std::vector<AudioDevice::VoiceId> pool_;
  std::vector<uint64_t> poolStarted_;  // start order, to find the oldest
  uint64_t starts_ = 0;
  std::vector<AudioDevice::VoiceId> heldByPause_;
  bool paused_ = false;
};

}  // namespace pm
