/*
 * Routes the calls of AudioSource components to one process-wide backend, and implements the
 * backend that records sounds instead of playing them. The backend sits in a slot filled on first
 * use; the pause flag is kept beside it, so it outlasts a change of backend. A source holds its
 * own settings and passes itself along with each call.
 */
#include "platform/audio/Audio.h"

#include <algorithm>

#include "platform/engine/Prefab.h"
#include "platform/engine/ProcessState.h"

namespace pm {
namespace {
bool g_paused = false;
std::unique_ptr<AudioBackend>& BackendSlot() {
  // The initialiser runs once, so the hook is added once. The hook looks the slot up when it runs,
  // and so reaches whichever backend is installed by then.
  static std::unique_ptr<AudioBackend> b = [] {
    // A new process state starts unpaused and forgets the old clips.
    ProcessState::AddResetHook([] {
      g_paused = false;
      BackendSlot()->SetPaused(false);
      BackendSlot()->ReleaseClips();
    });
    return std::make_unique<NullAudioBackend>();
  }();
  return b;
}
}  // namespace

uint64_t NextAudioClipId() {
  static uint64_t next = 0;
  return ++next;
}

void NullAudioBackend::PlayOneShot(AudioSource& src, const AudioClip& clip, float volumeScale) {
  if (paused) return;
  // A source at volume 0.5 played with a scale of 0.5 is recorded at 0.25.
  played.Add(clip.name, src.volume() * volumeScale);
}
void NullAudioBackend::Play(AudioSource& src) {
  if (src.clip) played.Add(src.clip->name, src.volume());
  // The search keeps a looping source listed once however often it is played. A source played
  // without loop is recorded but not listed, so IsPlaying is false for it.
  if (src.loop && std::find(looping.begin(), looping.end(), &src) == looping.end()) looping.push_back(&src);
}
void NullAudioBackend::Stop(AudioSource& src) { std::erase(looping, &src); }
void NullAudioBackend::SourceDestroyed(AudioSource& src) { std::erase(looping, &src); }
bool NullAudioBackend::IsPlaying(const AudioSource& src) const {
  return std::find(looping.begin(), looping.end(), &src) != looping.end();
}

AudioBackend& Audio::backend() { return *BackendSlot(); }
void Audio::SetBackend(std::unique_ptr<AudioBackend> b) {
  // Null installs the recording backend, so backend() can dereference the slot unchecked.
  BackendSlot() = b ? std::move(b) : std::make_unique<NullAudioBackend>();
  BackendSlot()->SetPaused(g_paused);
}
NullAudioBackend* Audio::nullBackend() { return dynamic_cast<NullAudioBackend*>(BackendSlot().get()); }
void Audio::SetListenerPaused(bool paused) {
  g_paused = paused;
  backend().SetPaused(paused);
}
bool Audio::listenerPaused() { return g_paused; }

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  Audio::backend().SourceChanged(*this);
}
void AudioSource::SetPitch(float p) {
  pitch_ = p;
  Audio::backend().SourceChanged(*this);
}
void AudioSource::SetLoop(bool l) {
  loop = l;
  Audio::backend().SourceChanged(*this);
}
void AudioSource::Play() {
  if (clip) Audio::backend().Play(*this);
}
void AudioSource::Stop() { Audio::backend().Stop(*this); }
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (c && isActiveAndEnabled()) Audio::backend().PlayOneShot(*this, *c, volumeScale);
}
bool AudioSource::isPlaying() const { return Audio::backend().IsPlaying(*this); }
void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Audio::backend().SourceDestroyed(*this); }

void AudioSource::Deserialize(PrefabReader& r) {
  r.Get("loop", loop);
  r.Get("playOnAwake", playOnAwake);
  r.Get("volume", volume_);
  r.Get("pitch", pitch_);
}

}  // namespace pm
