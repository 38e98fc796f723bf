#pragma once
#include <cstdint>

namespace pm {

struct AudioClip;

// The few things the mixer needs from a sound output: sample buffers and
// voices that play one buffer each. Ids are never 0.
class AudioDevice {
 public:
  using BufferId = uint32_t;
  using VoiceId = uint32_t;
  virtual ~AudioDevice() = default;
  virtual BufferId CreateBuffer(const AudioClip& clip) = 0;  // 0 on failure
  virtual void DeleteBuffer(BufferId b) = 0;
  virtual VoiceId CreateVoice() = 0;  // 0 on failure
  virtual void DeleteVoice(VoiceId v) = 0;
  virtual void Start(VoiceId v, BufferId b, float gain, float pitch, bool loop) = 0;
  virtual void SetParams(VoiceId v, float gain, float pitch, bool loop) = 0;
  virtual void Stop(VoiceId v) = 0;
  virtual void Pause(VoiceId v) = 0;
  virtual void Resume(VoiceId v) = 0;
  // Playing or paused, not yet finished.
  virtual bool Busy(VoiceId v) const = 0;
};

}  // namespace pm
