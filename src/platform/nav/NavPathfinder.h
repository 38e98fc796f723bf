#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace pm {

class NavGrid;

// Shortest paths over a NavGrid (8 neighbours, no corner cutting, octile
// costs) by jump-point search: A* that only stops where a shortest path may
// turn, using the grid's precomputed straight jumps. Then string pulling cuts
// the path down to the corners an agent must turn at, skipping every stretch
// it can see across. Buffers are kept between searches, so planning allocates
// nothing once warm.
class NavPathfinder {
 public:
  // Writes the corners from `from` (first) to the end of the path (last).
  // When `to` cannot be reached the path ends at the reachable cell nearest
  // to it and `partial` is set. False when the grid has no walkable cell.
  bool FindPath(const NavGrid& grid, const Vector3& from, const Vector3& to, std::vector<Vector3>& corners,
                bool& partial);
  // Length of the last search's grid path (cell to cell), before string
  // pulling; 0 when the way was straight and needed no search.
  float searchedLength() const { return searchedLength_; }

 private:
  struct Open {
    float f;
    float g;
    int32_t cell;
  };
  void Prepare(const NavGrid& grid);
  bool Search(const NavGrid& grid, int start, int goal);
  // Heap order: lower f first; among equals the deeper node.
  struct Worse {
    bool operator()(const Open& a, const Open& b) const { return a.f > b.f || (a.f == b.f && a.g < b.g); }
  };
  // The steps of one expansion, inlined into it (the search's inner loop).
  void Expand(const NavGrid& grid, int cell, float g);
  [[gnu::always_inline]] inline void Straight(const NavGrid& grid, int x, int z, float g, int dir);
  [[gnu::always_inline]] inline void Diagonal(const NavGrid& grid, int x, int z, float g, int dx, int dz);
  [[gnu::always_inline]] inline void Reach(const NavGrid& grid, int x, int z, int tx, int tz, float ng);
  [[gnu::always_inline]] inline int StepsToGoal(int x, int z, int dir, int reach) const;
  [[gnu::always_inline]] inline bool GoalInReach(const NavGrid& grid, int x, int z, int dir) const;
  [[gnu::always_inline]] inline int JumpStraight(const NavGrid& grid, int x, int z, int dir) const;
  [[gnu::always_inline]] inline int JumpDiagonal(const NavGrid& grid, int x, int z, int dx, int dz) const;
  void TracePath(const NavGrid& grid, int goal);
  void Pull(const NavGrid& grid, bool backward, const Vector3& from, const Vector3& end, std::vector<Vector3>& corners);

  std::vector<float> g_;
  std::vector<int32_t> parent_;
  std::vector<uint32_t> seen_;    // stamp: g_ and parent_ hold this search's values
  std::vector<uint32_t> closed_;  // stamp: expanded in this search
  uint32_t stamp_ = 0;
  float searchedLength_ = 0.0f;
  int goal_ = -1, goalX_ = 0, goalZ_ = 0;
  std::vector<Open> open_;
  std::vector<int32_t> jumpPoints_;  // goal back to start
  std::vector<int32_t> cells_;       // the cell path, start first
  std::vector<size_t> turns_;        // indices into cells_ of the jump points after the start
  std::vector<size_t> backTurns_;    // the same, counted from the goal
  std::vector<Vector3> backCorners_;
  std::vector<Vector2> gridPoints_;  // start, the path's cell centres, end: in grid units
  bool startOnGrid_ = true;
};

}  // namespace pm
