/*
 * Plays one named clip at a time on a node. Play loads the clip and hands it to the playback,
 * which Advance then moves on by scaled time. Being enabled puts the component on
 * AnimationSystem's list and being disabled takes it off.
 */
#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/anim/AnimationSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"

namespace pm {

// An empty clips list allows any name. State changes only after a successful load, so a failed
// call leaves the current clip running.
bool Animation::Play(const std::string& name) {
  if (!clips.empty() && std::find(clips.begin(), clips.end(), name) == clips.end()) {
    Log::Error("Animation on \"", node()->Path(), "\": clip \"", name, "\" is not one of its clips");
    return false;
  }
  std::string error;
  auto c = AnimationClip::Load(name, error);
  if (!c) {
    Log::Error("Animation on \"", node()->Path(), "\": ", error);
    return false;
  }
  playing_ = name;
  playback_.Start(std::move(c), node());
  return true;
}

void Animation::Stop() {
  playback_.Stop();
  playing_.clear();
}

const std::string& Animation::playing() const {
  static const std::string none;
  // playing_ keeps its name after a clip runs out, hence the check.
  return isPlaying() ? playing_ : none;
}

void Animation::Advance(float dt) {
  // A negative speed counts as zero: the clip freezes, never runs backwards.
  if (isPlaying()) playback_.Advance(dt * std::max(0.0f, speed));
}

void Animation::Start() {
  // A clip started before Start is not replaced by the default.
  if (playAutomatically && !clip.empty() && !playback_.playing()) Play(clip);
}

void Animation::OnEnable() { Engine::Get().GetSystem<AnimationSystem>().Add(this); }

void Animation::OnDisable() {
  // Unlike OnEnable, this allows for the system being absent.
  if (auto* s = Engine::Get().FindSystem<AnimationSystem>()) s->Remove(this);
}

void Animation::Deserialize(PrefabReader& r) {
  r.Get("clips", clips);
  r.Get("clip", clip);
  r.Get("playAutomatically", playAutomatically);
  r.Get("speed", speed);
  // Check every named clip now, so a bad file is reported with the prefab.
  std::vector<std::string> all = clips;
  if (!clip.empty()) all.push_back(clip);
  for (const auto& name : all) {
    std::string error;
    if (!AnimationClip::Load(name, error)) r.Error("clips: " + error);
  }
}

}  // namespace pm
