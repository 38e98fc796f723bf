/*
 * Maps sources and clips to the voices and buffers of an AudioDevice. Play uses a voice that
 * belongs to the source, PlayOneShot borrows one from the pool, and both get their buffer from
 * BufferFor, which uploads a clip on first use. Voices in heldByPause_ are those to resume when
 * the pause ends, so whatever stops a source's voice must also take it off that list.
 */
#include "platform/audio/MixerBackend.h"

#include <algorithm>

namespace pm {

// A voice that cannot be created is left out, so the pool may be smaller than kOneShotVoices or
// empty. pool_ and poolStarted_ share their indices.
MixerBackend::MixerBackend(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
  for (int i = 0; i < kOneShotVoices; ++i)
    if (AudioDevice::VoiceId v = device_->CreateVoice()) {
      pool_.push_back(v);
      poolStarted_.push_back(0);
    }
}

// Voices go before buffers, as a buffer still attached to a voice cannot be deleted in OpenAL.
MixerBackend::~MixerBackend() {
  for (auto v : pool_) device_->DeleteVoice(v);
  for (auto& [src, v] : voices_) device_->DeleteVoice(v);
  for (auto& [id, b] : buffers_) device_->DeleteBuffer(b);
}

// Gives 0 for an empty clip or a failed upload; that is not stored, so the next play tries again.
AudioDevice::BufferId MixerBackend::BufferFor(const AudioClip& clip) {
  auto it = buffers_.find(clip.id);
  if (it != buffers_.end()) return it->second;
  AudioDevice::BufferId b = clip.Rendered().empty() ? 0 : device_->CreateBuffer(clip);
  if (b) buffers_.emplace(clip.id, b);
  return b;
}

AudioDevice::VoiceId MixerBackend::VoiceFor(AudioSource& src) {
  auto it = voices_.find(&src);
  if (it != voices_.end()) return it->second;
  AudioDevice::VoiceId v = device_->CreateVoice();
  if (v) voices_.emplace(&src, v);
  return v;
}

// A free voice wins; otherwise the lowest start number does: with 7, 5 and 9 the second slot is
// taken. -1 means the pool is empty.
int MixerBackend::PickOneShotVoice() {
  int oldest = -1;
  for (size_t i = 0; i < pool_.size(); ++i) {
    if (!device_->Busy(pool_[i])) return static_cast<int>(i);
    if (oldest < 0 || poolStarted_[i] < poolStarted_[oldest]) oldest = static_cast<int>(i);
  }
  return oldest;
}

void MixerBackend::PlayOneShot(AudioSource& src, const AudioClip& clip, float volumeScale) {
  // One-shots during a pause are dropped, not kept for later.
  if (paused_) return;
  AudioDevice::BufferId b = BufferFor(clip);
  int slot = b ? PickOneShotVoice() : -1;
  if (slot < 0) return;
  device_->Start(pool_[slot], b, std::clamp(src.volume() * volumeScale, 0.0f, 1.0f), src.pitch(), false);
  poolStarted_[slot] = ++starts_;
}

void MixerBackend::Play(AudioSource& src) {
  if (!src.clip) return;
  AudioDevice::BufferId b = BufferFor(*src.clip);
  AudioDevice::VoiceId v = b ? VoiceFor(src) : 0;
  if (!v) return;
  device_->Start(v, b, src.volume(), src.pitch(), src.loop);
  if (paused_) {
    device_->Pause(v);
    // Playing twice during one pause must not list the voice twice.
    if (std::find(heldByPause_.begin(), heldByPause_.end(), v) == heldByPause_.end()) heldByPause_.push_back(v);
  }
}

void MixerBackend::Stop(AudioSource& src) {
  auto it = voices_.find(&src);
  if (it == voices_.end()) return;
  device_->Stop(it->second);
  // Otherwise the end of the pause would start the stopped voice again.
  std::erase(heldByPause_, it->second);
}

void MixerBackend::SourceChanged(AudioSource& src) {
  auto it = voices_.find(&src);
  if (it != voices_.end()) device_->SetParams(it->second, src.volume(), src.pitch(), src.loop);
}

void MixerBackend::SourceDestroyed(AudioSource& src) {
  auto it = voices_.find(&src);
  if (it == voices_.end()) return;
  device_->Stop(it->second);
  device_->DeleteVoice(it->second);
  std::erase(heldByPause_, it->second);
  voices_.erase(it);
}

void MixerBackend::SetPaused(bool paused) {
  // A repeated pause would list the voices again, as paused ones still count as busy.
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    auto hold = [&](AudioDevice::VoiceId v) {
      if (device_->Busy(v)) {
        device_->Pause(v);
        heldByPause_.push_back(v);
      }
    };
    for (auto& [src, v] : voices_) hold(v);
    for (auto v : pool_) hold(v);
  } else {
    for (auto v : heldByPause_) device_->Resume(v);
    heldByPause_.clear();
  }
}

bool MixerBackend::IsPlaying(const AudioSource& src) const {
  auto it = voices_.find(&src);
  return it != voices_.end() && device_->Busy(it->second);
}

// Stopping comes first so that voices let go of their buffers. The voices themselves stay for
// reuse, and so does the pause state.
void MixerBackend::ReleaseClips() {
  for (auto v : pool_) device_->Stop(v);
  for (auto& [src, v] : voices_) device_->Stop(v);
  for (auto& [id, b] : buffers_) device_->DeleteBuffer(b);
  buffers_.clear();
  heldByPause_.clear();
}

int MixerBackend::busyOneShots() const {
  int n = 0;
  for (auto v : pool_) n += device_->Busy(v) ? 1 : 0;
  return n;
}

}  // namespace pm
