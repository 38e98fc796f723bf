#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics/Shape.h"

namespace pm {

// Broadphase over the floor plane: ids hashed into square cells by their box's
// x-z extent. Moving an id whose cells did not change costs nothing; the
// steady state allocates nothing. Queries may report ids whose boxes do not
// touch the query (hash collisions): callers test the boxes themselves.
class SpatialGrid {
 public:
  explicit SpatialGrid(float cellSize = 2.0f, int bucketBits = 10);

  // Inserts `id` or moves it to `box`.
  void Set(uint32_t id, const Aabb& box);
  void Remove(uint32_t id);
  bool Contains(uint32_t id) const { return id < entries_.size() && entries_[id].placed; }

  // Calls visit(id) once for every id whose cells meet the box's cells.
  template <class F>
  void Query(const Aabb& box, F&& visit) {
    NextStamp();
    for (uint32_t id : large_) Visit(id, visit);
    Range r = RangeOf(box);
    if (r.Cells() > buckets_.size()) {
      for (auto& bucket : buckets_)
        for (uint32_t id : bucket) Visit(id, visit);
      return;
    }
    for (int z = r.z0; z <= r.z1; ++z)
      for (int x = r.x0; x <= r.x1; ++x)
        for (uint32_t id : buckets_[Bucket(x, z)]) Visit(id, visit);
  }

 private:
  struct Range {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    size_t Cells() const { return static_cast<size_t>(x1 - x0 + 1) * static_cast<size_t>(z1 - z0 + 1); }
    bool operator==(const Range&) const = default;
  };
  struct Entry {
    Range range;
    bool placed = false;
    bool large = false;
  };
  // Boxes spanning more cells than this live in a list every query visits.
  static constexpr size_t kMaxCells = 64;

  Range RangeOf(const Aabb& box) const;
  size_t Bucket(int x, int z) const {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
    return h & mask_;
  }
  void Place(uint32_t id);
  void Unplace(uint32_t id);
  void NextStamp();
  template <class F>
  void Visit(uint32_t id, F& visit) {
    if (stamps_[id] == stamp_) return;
    stamps_[id] = stamp_;
    visit(id);
  }

  float inverseCell_;
  uint32_t mask_;
  std::vector<std::vector<uint32_t>> buckets_;
  std::vector<uint32_t> large_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> stamps_;
  uint32_t stamp_ = 0;
};

}  // namespace pm
