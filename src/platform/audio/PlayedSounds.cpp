#include "platform/audio/PlayedSounds.h"

namespace pm {

const PlayedSounds::Played* PlayedSounds::at(size_t n) const {
  if (n >= count_ || count_ - n > kKept) return nullptr;
  return &ring_[n % kKept];
}

void PlayedSounds::Add(std::string_view clip, float volume) {
  // The ring fills once; after that each sound reuses the oldest slot.
  if (ring_.size() < kKept) ring_.resize(kKept);
  Played& slot = ring_[count_ % kKept];
  slot.clip.assign(clip);
  slot.volume = volume;
  ++count_;
}

}  // namespace pm
