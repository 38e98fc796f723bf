/*
 * Installs a backend when constructed and puts the null one back when destroyed, which also
 * destroys a mixer installed here together with the device it owns.
 */
#include "platform/audio/AudioOutput.h"

#include "platform/audio/MixerBackend.h"
#include "platform/audio/OpenAlDevice.h"
#include "platform/engine/Log.h"

namespace pm {

AudioOutput::AudioOutput(Kind kind) {
  if (kind == Kind::Null) {
    Audio::SetBackend(nullptr);
    return;
  }
  std::string error;
  auto device = OpenAlDevice::Open(error);
  if (!device) {
    // No device is not an error for the caller: onDevice_ just stays false.
    Log::Warning("Audio: ", error, "; the game runs without sound");
    Audio::SetBackend(nullptr);
    return;
  }
  Audio::SetBackend(std::make_unique<MixerBackend>(std::move(device)));
  onDevice_ = true;
}

AudioOutput::~AudioOutput() { Audio::SetBackend(nullptr); }

}  // namespace pm
