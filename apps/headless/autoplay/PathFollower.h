#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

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

  // A new way from `from` to `goal` (a straight line without a grid).
  void Start(const pm::Vector3& from, const pm::Vector3& goal) {
    stalls_ = 0;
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
  float LengthFrom(const pm::Vector3& at) const;
  std::vector<pm::Vector3> corners_;
  size_t next_ = 0;
  pm::Vector3 goal_{0.0f};
  uint32_t gridVersion_ = 0;
  pm::Vector3 checkAt_{0.0f};
  float sinceCheck_ = 0;
  int stalls_ = 0;
};

}  // namespace panmire
