#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace pm {

// Sound through OpenAL (on the web, Emscripten's OpenAL over WebAudio).
class OpenAlDevice : public AudioDevice {
 public:
  // Null, with the reason, when no output device opens.
  static std::unique_ptr<OpenAlDevice> Open(std::string& error);
  ~OpenAlDevice() override;

  BufferId CreateBuffer(const AudioClip& clip) override;
  void DeleteBuffer(BufferId b) override;
  VoiceId CreateVoice() override;
  void DeleteVoice(VoiceId v) override;
  void Start(VoiceId v, BufferId b, float gain, float pitch, bool loop) override;
  void SetParams(VoiceId v, float gain, float pitch, bool loop) override;
  void Stop(VoiceId v) override;
  void Pause(VoiceId v) override;
  void Resume(VoiceId v) override;
  bool Busy(VoiceId v) const override;

 private:
  OpenAlDevice() = default;
  void* device_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace pm
