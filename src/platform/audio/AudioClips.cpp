/*
 * Turns a resource path into a shared clip, building it from its JSON recipe on the first request
 * and answering later ones from a map. The same path gives the same clip object, and so the same
 * clip id, until Clear.
 */
#include "platform/audio/AudioClips.h"

#include <map>

#include "platform/audio/AudioRecipe.h"
#include "platform/engine/ContentFaults.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Resources.h"

namespace pm {
namespace {
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
  static ProcessLocal<std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>> clips;
  return clips.get();
}
}  // namespace

std::shared_ptr<AudioClip> AudioClips::Load(std::string_view path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<AudioClip> clip;
  if (const nlohmann::json* recipe = Resources::LoadJson(path)) {
    auto c = std::make_shared<AudioClip>();
    std::string error;
    auto slash = path.rfind('/');
    // The name is what follows the last slash: "audio/BtnAudio" gives "BtnAudio", and a path
    // without a slash is used whole.
    c->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    if (PrepareClip(*recipe, *c, error))
      clip = std::move(c);
    else
      ContentFaults::Report(Resources::PathFor(path).string() + ": " + error);
  }
  // Failures are remembered too, so a bad recipe is reported once.
  cache.emplace(std::string(path), clip);
  return clip;
}

// Clips that callers still hold live on through their shared pointers; a later Load builds a new
// one with a new id.
void AudioClips::Clear() { Cache().clear(); }

}  // namespace pm
