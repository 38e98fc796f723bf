#pragma once

namespace pm {

// Chooses where sound goes for the lifetime of a shell: the audio device
// (OpenAL), or the null backend when headless or when no device opens.
class AudioOutput {
 public:
  enum class Kind { Null, Device };
  explicit AudioOutput(Kind kind);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;
  bool onDevice() const { return onDevice_; }

 private:
  bool onDevice_ = false;
};

}  // namespace pm
