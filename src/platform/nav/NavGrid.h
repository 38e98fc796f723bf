#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/Shape.h"

namespace pm {

// An obstacle given by hand: a box standing on the floor, turned by `yaw` degrees.
struct NavBox {
  Vector3 center{0.0f};
  Vector3 size{1.0f};
  float yaw = 0.0f;
};

// Where agents may stand: square cells over the floor of a map (the bottom of
// the baked bounds), each walkable when its centre is at least the agent
// radius away from every obstacle. Obstacles are solid shapes that rise above
// `maxClimb` and start below `agentHeight` over the floor. Cells are also
// labelled by connected region (8-neighbour moves that cut no corner).
class NavGrid {
 public:
  struct Settings {
    float cellSize = 0.25f;
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float maxClimb = 0.2f;
    bool operator==(const Settings&) const = default;
  };

  NavGrid() = default;
  // From the solid colliders of the current engine's physics world (character
  // controllers, rigid bodies, agents and anything below them are not obstacles).
  static NavGrid Bake(const Aabb& bounds, float cellSize, float agentRadius);
  static NavGrid Bake(const Aabb& bounds, const Settings& settings);
  static NavGrid Bake(const Aabb& bounds, const Settings& settings, std::span<const WorldShape> obstacles);
  static NavGrid Bake(const Aabb& bounds, float cellSize, float agentRadius, std::span<const NavBox> boxes);
  // Bakes again for the obstacles as they are now, working out only the
  // cells near those that came, went or changed since the last bake: the
  // same grid a full bake makes. Empty grids stay empty.
  void Rebake();
  void Rebake(std::span<const WorldShape> obstacles);
  const Aabb& bounds() const { return bounds_; }
  // This grid with more obstacles, kept `clearance` away from (instead of the
  // agent radius): places an agent may cross but should not, such as a bin.
  // They are not obstacles of a later Rebake.
  NavGrid WithObstacles(std::span<const WorldShape> more, float clearance) const;
  // The same cells, regions, jumps and runs.
  bool SameCells(const NavGrid& o) const;

  int width() const { return width_; }
  int depth() const { return depth_; }
  int cellCount() const { return width_ * depth_; }
  float cellSize() const { return settings_.cellSize; }
  float floorY() const { return origin_.y; }
  const Settings& settings() const { return settings_; }
  bool empty() const { return width_ == 0; }

  int Index(int x, int z) const { return z * width_ + x; }
  int X(int index) const { return index % width_; }
  int Z(int index) const { return index / width_; }
  bool Inside(int x, int z) const { return x >= 0 && z >= 0 && x < width_ && z < depth_; }
  bool Walkable(int x, int z) const { return Inside(x, z) && walkable_[Index(x, z)] != 0; }
  bool Walkable(int index) const { return walkable_[index] != 0; }
  // The cell under a point, clamped to the grid.
  int CellAt(const Vector3& p) const;
  Vector3 CellCenter(int index) const {
    return {origin_.x + (X(index) + 0.5f) * settings_.cellSize, origin_.y,
            origin_.z + (Z(index) + 0.5f) * settings_.cellSize};
  }
  // Connected region of a walkable cell; -1 for a blocked one.
  int Region(int index) const { return region_[index]; }
  size_t walkableCount() const;

  // Straight jumps for the path search, precomputed at bake: from `cell` in
  // direction `dir` (0 +x, 1 -x, 2 +z, 3 -z), v > 0: the first cell at v steps
  // where a path may need to turn (a jump point); v <= 0: -v open steps, then
  // a blocked cell or the edge.
  int Jump(int dir, int cell) const { return jumps_[dir][cell]; }
  // Diagonal jumps likewise (diag 0 (+x,+z), 1 (+x,-z), 2 (-x,+z), 3 (-x,-z)):
  // a jump point is a cell from which a straight jump along either part of
  // the diagonal finds one; stepping on needs both cells beside the step open.
  int DiagonalJump(int diag, int cell) const { return diagonalJumps_[diag][cell]; }
  static int DiagonalIndex(int dx, int dz) { return (dx > 0 ? 0 : 2) + (dz > 0 ? 0 : 1); }

  // The point lies over the grid, on a walkable cell.
  bool OnWalkable(const Vector3& p) const;
  // The walkable cell of `region` (any region when -1) nearest to `p`; -1 if none.
  int NearestWalkable(const Vector3& p, int region = -1) const;
  // True when an agent can walk straight from a to b: every cell the segment
  // crosses is walkable, and it passes no blocked corner.
  bool LineOfSight(const Vector3& a, const Vector3& b) const;
  // The same for points already in grid units (ToGrid), both over the grid
  // (OverGrid): for callers that test many segments from one point.
  bool LineOfSightInGrid(const Vector2& a, const Vector2& b) const;
  Vector2 ToGrid(const Vector3& p) const { return {GridX(p.x), GridZ(p.z)}; }
  bool OverGrid(const Vector2& g) const {
    return g.x >= 0 && g.y >= 0 && g.x < static_cast<float>(width_) && g.y < static_cast<float>(depth_);
  }

 private:
  // Cells x0..x1 by z0..z1, inclusive.
  struct CellRect {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    bool empty() const { return x1 < x0 || z1 < z0; }
    CellRect Union(const CellRect& o) const;
  };
  void Allocate(const Aabb& bounds, const Settings& settings);
  // The cells an obstacle may block (empty for one above or below the
  // agents), kept `reach` away from (the agent radius unless said).
  CellRect Reach(const WorldShape& shape) const { return Reach(shape, settings_.agentRadius); }
  CellRect Reach(const WorldShape& shape, float reach) const;
  void Block(const WorldShape& shape, const CellRect& within) { Block(shape, within, settings_.agentRadius); }
  void Block(const WorldShape& shape, const CellRect& within, float reach);
  // Works out again what follows from the cells in `changed`.
  void Derive(const CellRect& changed);
  // The walkable flags inside a blocked border one cell wide, so the bake's
  // reads of neighbours need no bounds checks.
  struct Bordered {
    explicit Bordered(const NavGrid& g);
    bool operator()(int x, int z) const { return open[static_cast<size_t>(z + 1) * stride + (x + 1)] != 0; }
    size_t stride;
    std::vector<uint8_t> open;
  };
  void LabelRegions();
  void ComputeJumps(const Bordered& open, const CellRect& changed);
  void ComputeDiagonalJumps(const Bordered& open, const CellRect& changed);
  void BuildRuns(const CellRect& changed);
  float GridX(float worldX) const { return (worldX - origin_.x) / settings_.cellSize; }
  float GridZ(float worldZ) const { return (worldZ - origin_.z) / settings_.cellSize; }

  Settings settings_;
  Aabb bounds_;
  std::vector<WorldShape> obstacles_;  // those that block some cell, as of the last bake
  Vector3 origin_{0.0f};               // corner of cell (0, 0), at floor height
  int width_ = 0;
  int depth_ = 0;
  std::vector<uint8_t> walkable_;
  std::vector<int32_t> region_;
  std::vector<int16_t> jumps_[4];
  std::vector<int16_t> diagonalJumps_[4];
  // Walkable cells in a row from each cell on (+x), and in a column (+z,
  // stored column by column); 0 for a blocked cell.
  std::vector<uint16_t> rowRuns_, colRuns_;
};

}  // namespace pm
