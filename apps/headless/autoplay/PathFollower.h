#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/Shape.h"

namespace pm {
class NavGrid;
}

namespace panmire {

class JoystickFinger;

// Takes the avatar along a path planned on the map's walkable grid, corner
// by corner, through the joystick finger. It plans again when the grid
// changes (a station rose) and when the avatar stops making headway.
class PathFollower {
 public:
  static constexpr float kCornerReached = 0.3f;
  static constexpr float kHeadwayCheck = 0.75f;  // seconds between headway checks
  static constexpr float kMinHeadway = 0.1f;     // units per check below which it plans again

  // Half the side of the square kept clear around each avoided point.
  static constexpr float kAvoidHalf = 0.6f;

  // A new way from `from` to `goal` (a straight line without a grid). It
  // keeps clear of the `avoid` points where a way round them reaches the goal.
  void Start(const pm::Vector3& from, const pm::Vector3& goal, std::span<const pm::Vector3> avoid = {}) {
    stalls_ = 0;
    avoid_.assign(avoid.begin(), avoid.end());
    Plan(from, goal);
  }
  // Steers one frame of `dt` seconds; false once the avatar is within
  // `arrive` of where the path ends (an unreachable goal's path ends at the
  // nearest reachable point).
  bool Steer(const pm::Vector3& at, float dt, float arrive, JoystickFinger& finger);
  // Plans made again since Start because of lost headway.
  int stalls() const { return stalls_; }
  const pm::Vector3& end() const { return corners_.empty() ? goal_ : corners_.back(); }

 private:
  void Plan(const pm::Vector3& from, const pm::Vector3& goal);
  // The path in corners_ passes near an avoided point.
  bool Crosses() const;
  // Plans on a grid with the avoided points blocked; false (corners_ untouched) when that way misses the goal.
  bool PlanAround(const pm::NavGrid& grid, const pm::Vector3& from, const pm::Vector3& goal);
  float LengthFrom(const pm::Vector3& at) const;
  std::vector<pm::Vector3> corners_;
  std::vector<pm::Vector3> avoid_;
  std::vector<pm::Vector3> around_;
  std::vector<pm::WorldShape> blocks_;
  size_t next_ = 0;
  pm::Vector3 goal_{0.0f};
  uint32_t gridVersion_ = 0;
  pm::Vector3 checkAt_{0.0f};
  float sinceCheck_ = 0;
  int stalls_ = 0;
};

}  // namespace panmire
