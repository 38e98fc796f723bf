/*
 * Implements AudioDevice on OpenAL, with OpenAL's own buffer and source names serving as buffer
 * and voice ids. Open makes its context the current one, and the calls here act on whichever
 * context is current. Clips are uploaded as 16-bit mono, and voices are then started, changed and
 * polled by id.
 */
#include "platform/audio/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <vector>

#include "platform/audio/Audio.h"

namespace pm {
namespace {
// OpenAL rejects a pitch of 0 or below.
float SafePitch(float p) { return std::clamp(p, 0.05f, 4.0f); }
}  // namespace

// Gives a device that is ready for use, or null with `error` set after undoing the steps already
// taken.
std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(std::string& error) {
  ALCdevice* dev = alcOpenDevice(nullptr);
  if (!dev) {
    error = "no audio output device";
    return nullptr;
  }
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    error = "cannot start OpenAL on the audio device";
    return nullptr;
  }
  std::unique_ptr<OpenAlDevice> d(new OpenAlDevice());
  d->device_ = dev;
  d->context_ = ctx;
  return d;
}

// The context must stop being current before it is destroyed, and the device can close only once
// its context is gone.
OpenAlDevice::~OpenAlDevice() {
  alcMakeContextCurrent(nullptr);
  if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
  if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

AudioDevice::BufferId OpenAlDevice::CreateBuffer(const AudioClip& clip) {
  const std::vector<float>& samples = clip.Rendered();
  std::vector<int16_t> pcm(samples.size());
  // Full scale maps to 32767 and -32767; without the clamp a louder sample would not fit 16 bits.
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f);
  ALuint b = 0;
  // OpenAL keeps an error until it is read, so an older one would be taken for a failure here.
  alGetError();
  alGenBuffers(1, &b);
  // OpenAL copies the data, so `pcm` may go when the function returns.
  alBufferData(b, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    if (b) alDeleteBuffers(1, &b);
    return 0;
  }
  return b;
}

void OpenAlDevice::DeleteBuffer(BufferId b) {
  ALuint id = b;
  alDeleteBuffers(1, &id);
}

AudioDevice::VoiceId OpenAlDevice::CreateVoice() {
  ALuint s = 0;
  alGetError();
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR) return 0;
  // Sounds are not placed in space: every voice sits on the listener.
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(s, AL_POSITION, 0, 0, 0);
  return s;
}

void OpenAlDevice::DeleteVoice(VoiceId v) {
  ALuint id = v;
  alSourceStop(id);
  alDeleteSources(1, &id);
}

void OpenAlDevice::Start(VoiceId v, BufferId b, float gain, float pitch, bool loop) {
  // A playing or paused source refuses a new buffer, so it is stopped first.
  alSourceStop(v);
  alSourcei(v, AL_BUFFER, static_cast<ALint>(b));
  SetParams(v, gain, pitch, loop);
  alSourcePlay(v);
}

void OpenAlDevice::SetParams(VoiceId v, float gain, float pitch, bool loop) {
  alSourcef(v, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
  alSourcef(v, AL_PITCH, SafePitch(pitch));
  alSourcei(v, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlDevice::Stop(VoiceId v) {
  alSourceStop(v);
  alSourcei(v, AL_BUFFER, 0);  // so the buffer can be released
}

void OpenAlDevice::Pause(VoiceId v) { alSourcePause(v); }
// alSourcePlay continues a paused source where it was but starts a stopped or playing one from the
// beginning, so this is meant for voices that were paused.
void OpenAlDevice::Resume(VoiceId v) { alSourcePlay(v); }

bool OpenAlDevice::Busy(VoiceId v) const {
  // If the query fails, the voice counts as finished.
  ALint state = AL_STOPPED;
  alGetSourcei(v, AL_SOURCE_STATE, &state);
  // Paused counts as busy, so a voice held by a pause is not taken for a free one.
  return state == AL_PLAYING || state == AL_PAUSED;
}

}  // namespace pm
