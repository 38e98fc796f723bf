#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// What the null backend would have played: the newest kKept sounds, numbered
// from the first one played. Bounded, so a long run without an audio device
// (headless, or a window on a machine with none) holds a fixed amount.
class PlayedSounds {
 public:
  struct Played {
    std::string clip;
    float volume = 0;
  };
  static constexpr size_t kKept = 256;

  // Sounds played since the process state began, kept or not.
  size_t count() const { return count_; }
  // Sound number `n` (0 is the first played); null once it has fallen out of
  // the newest kKept, or when it has not been played yet.
  const Played* at(size_t n) const;
  // The newest sound; null before the first.
  const Played* back() const { return count_ ? at(count_ - 1) : nullptr; }
  void Add(std::string_view clip, float volume);

 private:
  std::vector<Played> ring_;
  size_t count_ = 0;
};

}  // namespace pm
