/*
 * Turns a JSON string into a playable sound in three stages: read the path, check that the recipe
 * exists, load the clip. A failure at any stage returns false and leaves the output untouched.
 */
#include "core/SoundRef.h"

#include "core/JsonReader.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioRecipe.h"
#include "platform/engine/Resources.h"

bool ReadJson(const nlohmann::json& v, const std::string& where, JsonProblems& problems, SoundRef& out) {
  std::string p;
  if (!ReadJson(v, where, problems, p)) return false;
  if (p.rfind("audio/", 0) != 0 || !pm::Resources::Exists(p)) {
    problems.Add(where, "no sound recipe \"" + p + "\" (" + pm::Resources::PathFor(p).string() + ")");
    return false;
  }
  // Synthesised once per process and shared by everyone who plays it.
  auto clip = pm::AudioClips::Load(p);
  // A null clip carries no reason, so the recipe is synthesised again into a scratch clip just to
  // fill in the message. If the recipe does not load as JSON either, the preset text stands.
  if (!clip) {
    std::string why = "not valid JSON";
    if (const nlohmann::json* recipe = pm::Resources::LoadJson(p)) {
      pm::AudioClip scratch;
      pm::SynthesizeClip(*recipe, scratch, why);
    }
    problems.Add(where, "sound recipe \"" + p + "\" cannot be played: " + why);
    return false;
  }
  out.path = std::move(p);
  out.clip = std::move(clip);
  return true;
}
