/*
 * Lists a folder's recipes in Start and then loads one per Update until the list runs out, leaving
 * the clips in the AudioClips cache.
 */
#include "platform/audio/ClipPreloader.h"

#include <algorithm>
#include <filesystem>

#include "platform/audio/AudioClips.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"

namespace pm {

void ClipPreloader::Start() {
  const std::filesystem::path dir = Resources::Root() / folder;
  std::error_code ec;
  // The error_code forms do not throw; a folder that cannot be opened leaves the list empty and
  // Update idle.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") paths_.push_back(folder + "/" + it->path().stem().string());
  if (ec) Log::Warning("ClipPreloader: cannot list ", dir.string(), " (sounds are synthesised when first used)");
  // Directory order is unspecified; sorting fixes the loading order.
  std::sort(paths_.begin(), paths_.end());
}

void ClipPreloader::Update() {
  if (next_ >= paths_.size()) return;
  // next_ moves on even if the load fails, so no recipe is tried twice.
  auto clip = AudioClips::Load(paths_[next_++]);
  // Synthesised now rather than at the first play, where it would stall a frame.
  if (clip && Audio::backend().playsSound()) clip->Rendered();
}

void ClipPreloader::Deserialize(PrefabReader& r) { r.Get("folder", folder); }

}  // namespace pm
