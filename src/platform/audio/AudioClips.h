#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/Audio.h"

namespace pm {

// Clips by resource path: Load("audio/BtnAudio") synthesises
// assets/audio/BtnAudio.json once and hands out the same clip afterwards.
// A missing or bad recipe is a content fault naming the file and field and
// gives null (the caller then plays nothing).
class AudioClips {
 public:
  static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
  static void Clear();
};

}  // namespace pm
