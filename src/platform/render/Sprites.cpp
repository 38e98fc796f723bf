/*
 * Maps names to sprites and queues icons for painting. DefineIcon enters an icon as not ready and
 * queues it; SetIconCell later stores its atlas cell and marks it ready.
 */
#include "platform/render/Sprites.h"

#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"

namespace pm {

Sprites& Sprites::Get() {
  static Sprites s;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    // Registered once, however often Get is called; the static needs no capture.
    ProcessState::AddResetHook([] { s.Clear(); });
  }
  return s;
}

void Sprites::Clear() {
  sprites_.clear();
  warned_.clear();
  pending_.clear();
  ++generation_;
  ++version_;
}

void Sprites::DefineIcon(const std::string& name, const std::string& prefabPath) {
  auto it = sprites_.find(name);
  // A repeated definition keeps the first prefab and is not queued twice.
  if (it != sprites_.end() && it->second.shape == SpriteShape::Icon) return;
  SpriteInfo info;
  info.shape = SpriteShape::Icon;
  sprites_[name] = info;
  pending_.push_back({name, prefabPath});
  ++version_;
}

const SpriteInfo* Sprites::Find(std::string_view name) {
  static const SpriteInfo rect{SpriteShape::Rect};
  static const SpriteInfo circle{SpriteShape::Circle};
  if (name.empty() || name == "white") return &rect;
  if (name == "circle") return &circle;
  auto it = sprites_.find(std::string(name));
  if (it != sprites_.end()) return &it->second;
  if (name.starts_with("icon:")) {
    // The full name stays the key, while "icon:prefabs/goods/wheat" yields the path
    // "prefabs/goods/wheat".
    DefineIcon(std::string(name), std::string(name.substr(5)));
    return &sprites_[std::string(name)];
  }
  // Indexing inserts false for a new name, so the warning appears once until Clear.
  if (!warned_[std::string(name)]) {
    warned_[std::string(name)] = true;
    Log::Warning("Sprites: no sprite named \"", name, "\"; drawing a plain rectangle");
  }
  return nullptr;
}

void Sprites::SetIconCell(const std::string& name, Vector2 uvMin, Vector2 uvMax) {
  auto& s = sprites_[name];
  s.shape = SpriteShape::Icon;
  s.uvMin = uvMin;
  s.uvMax = uvMax;
  s.ready = true;
  ++version_;
}

}  // namespace pm
