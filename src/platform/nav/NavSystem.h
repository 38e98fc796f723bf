#pragma once
#include <cstdint>

#include "platform/engine/System.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavPathfinder.h"

namespace pm {

class Scene;

// The navigation of one engine: the walkable grid of the current map (set by
// the map when it loads, dropped when its scene goes) and the path search that
// every agent shares.
class NavSystem : public System {
 public:
  // The current engine's, made on first use.
  static NavSystem& Get();

  // Installs a baked grid; `owner` is the scene whose unloading drops it.
  void SetGrid(NavGrid grid, const Scene* owner = nullptr);
  // Bakes the grid of `bounds` from the physics world and installs it; when
  // the grid in place is `owner`'s, of the same bounds and settings, only the
  // cells near obstacles that came, went or moved are baked again.
  void Bake(const Aabb& bounds, const NavGrid::Settings& settings, const Scene* owner);
  void ClearGrid();
  // Null while no map has set a grid.
  const NavGrid* grid() const { return grid_.empty() ? nullptr : &grid_; }
  // Bumped whenever the grid changes, so agents know to plan again.
  uint32_t version() const { return version_; }
  // Whether the grid of `version` became the one in place by a single bake in
  // place (NavGrid::Rebake), so a copy of it can follow (NavGrid::FollowRebake).
  bool RebakedFrom(uint32_t version) const { return rebakedFrom_ != 0 && rebakedFrom_ == version; }
  NavPathfinder& pathfinder() { return pathfinder_; }
  // Agents asked to walk without a grid go straight; the log says so once.
  void WarnNoGridOnce();

  void OnSceneUnloading(Scene& scene) override;

 private:
  NavGrid grid_;
  const Scene* owner_ = nullptr;
  uint32_t version_ = 1;
  uint32_t rebakedFrom_ = 0;  // the version the last in-place bake started from; 0: none since a new grid
  bool warnedNoGrid_ = false;
  NavPathfinder pathfinder_;
};

}  // namespace pm
