#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/audio/Audio.h"

// A sound clip in the configuration asset: the resource path of a sound
// recipe ("audio/BtnAudio" is assets/audio/BtnAudio.json), synthesised when
// the asset loads.
class JsonProblems;

class SoundRef {
 public:
  std::string path;
  std::shared_ptr<pm::AudioClip> clip;

  explicit operator bool() const { return clip != nullptr; }
};

// Reading checks that the recipe exists and makes a sound.
bool ReadJson(const nlohmann::json& v, const std::string& path, JsonProblems& problems, SoundRef& out);
