/*
 * Holds the shared walkable grid and gives it a new version number whenever it is replaced,
 * cleared or baked in place.
 */
#include "platform/nav/NavSystem.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace pm {

NavSystem& NavSystem::Get() { return Engine::Get().GetSystem<NavSystem>(); }

void NavSystem::SetGrid(NavGrid grid, const Scene* owner) {
  grid_ = std::move(grid);
  owner_ = owner;
  rebakedFrom_ = 0;
  ++version_;
}

// The grid is updated in place only when owner, settings and bounds all match exactly.
void NavSystem::Bake(const Aabb& bounds, const NavGrid::Settings& settings, const Scene* owner) {
  const Aabb& had = grid_.bounds();
  if (grid_.empty() || owner != owner_ || !(grid_.settings() == settings) || had.min != bounds.min ||
      had.max != bounds.max) {
    SetGrid(NavGrid::Bake(bounds, settings), owner);
    return;
  }
  grid_.Rebake();
  // Post-increment stores the old number: from version 4, rebakedFrom_ becomes 4 and version_ 5. A
  // second in-place bake stores 5, so RebakedFrom(4) turns false.
  rebakedFrom_ = version_++;
}

void NavSystem::ClearGrid() {
  grid_ = NavGrid();
  owner_ = nullptr;
  rebakedFrom_ = 0;
  ++version_;
}

void NavSystem::WarnNoGridOnce() {
  if (warnedNoGrid_) return;
  warnedNoGrid_ = true;
  Log::Warning("NavAgent: no walkable grid is set; agents walk straight to their destinations");
}

void NavSystem::OnSceneUnloading(Scene& scene) {
  if (owner_ == &scene) ClearGrid();
}

}  // namespace pm
