#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/nav/NavGrid.h"

namespace panmire {

class JoystickFinger;

// Takes the avatar along a path planned on the map's walkable grid, corner
// by corner, through the joystick finger. It plans again when the grid
// changes (a station rose) and when the avatar stops making headway.
class PathFollower {
 public:
  static constexpr float kCornerReached = 0.3f;
  // Near enough a corner to leave it once past it (see Passed).
  static constexpr float kCornerPassed = 0.8f;
  static constexpr float kHeadwayCheck = 0.75f;  // seconds between headway checks
  static constexpr float kMinHeadway = 0.1f;     // units per check below which it plans again

  static constexpr int kKeepOutLayers = 2;
  // Half the side of the square kept clear around each avoided point.
  static constexpr float kAvoidHalf = 0.6f;

  // Places a way may keep `clearance` away from where it can go round them
  // (the bin, which takes what the avatar carries; crops, which fill its
  // stack), in layers each walk chooses from.
  void SetKeepOut(int layer, std::span<const pm::WorldShape> shapes, float clearance);
  // A new way from `from` to `goal` (a straight line without a grid), round
  // the places of the keep-out layers in `layers` (bit i for layer i), and
  // clear of the `avoid` points (for this walk only), where a way round
  // reaches the goal.
  void Start(const pm::Vector3& from, const pm::Vector3& goal, unsigned layers = 0,
             std::span<const pm::Vector3> avoid = {}) {
    stalls_ = 0;
    layers_ = layers & ((1u << kKeepOutLayers) - 1);
    avoid_.assign(avoid.begin(), avoid.end());
    Plan(from, goal);
  }
  // Steers one frame of `dt` seconds; false once the avatar is within
  // `arrive` of where the path ends (an unreachable goal's path ends at the
  // nearest reachable point).
  bool Steer(const pm::Vector3& at, float dt, float arrive, JoystickFinger& finger);
  // Whether an avatar at `at` is done with the corner `corner` whose way goes
  // on to `next`: within kCornerReached of it, or near it and beyond it along
  // the next leg. A corner inside the avatar's turning circle is never come
  // within kCornerReached of: it would be circled for ever at full speed,
  // with headway all the while.
  static bool Passed(const pm::Vector3& at, const pm::Vector3& corner, const pm::Vector3& next);
  // Plans made again since Start because of lost headway.
  int stalls() const { return stalls_; }
  const pm::Vector3& end() const { return corners_.empty() ? goal_ : corners_.back(); }
  // The planned way, from where the avatar stood.
  const std::vector<pm::Vector3>& corners() const { return corners_; }

 private:
  void Plan(const pm::Vector3& from, const pm::Vector3& goal);
  // Turns the way into one round the places blocked on `detour`, from where
  // it first stands clear of them; false (the way kept) when that way does
  // not reach `goal`.
  bool GoRound(const pm::NavGrid& detour, const pm::Vector3& goal);
  // The way in corners_ passes near an avoided point.
  bool Crosses() const;
  // The map's grid with the places of `layers` blocked; null without any.
  const pm::NavGrid* DetourFor(const pm::NavGrid& grid, uint32_t version, unsigned layers);
  float LengthFrom(const pm::Vector3& at) const;
  std::vector<pm::Vector3> corners_;
  std::vector<pm::Vector3> round_;  // the way round, before it joins corners_
  std::vector<pm::Vector3> avoid_;
  std::vector<pm::WorldShape> blocks_;  // the avoided points' squares
  pm::NavGrid clear_;                   // the grid walked with them blocked
  size_t next_ = 0;
  pm::Vector3 goal_{0.0f};
  uint32_t gridVersion_ = 0;
  pm::Vector3 checkAt_{0.0f};
  float sinceCheck_ = 0;
  int stalls_ = 0;
  unsigned layers_ = 0;
  struct Layer {
    std::vector<pm::WorldShape> shapes;
    float clearance = 0;
  };
  Layer keepOut_[kKeepOutLayers];
  // Per combination of layers, made when first walked.
  struct DetourGrid {
    pm::NavGrid grid;
    uint32_t version = 0;  // of the map's grid it was made from; 0: to be made
  };
  DetourGrid detours_[1u << kKeepOutLayers];
};

}  // namespace panmire
