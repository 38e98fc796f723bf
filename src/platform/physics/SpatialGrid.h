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
  // Cells x0..x1 by z0..z1.
  struct Range {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    size_t Cells() const { return static_cast<size_t>(x1 - x0 + 1) * static_cast<size_t>(z1 - z0 + 1); }
    bool operator==(const Range&) const = default;
  };

  // What a range of cells held at the last query through it: a caller that
  // asks about the same cells step after step (a body moving within its
  // cells) skips the buckets until anything is placed or removed.
  struct CachedQuery {
    Range range;
    uint32_t version = 0;
    std::vector<uint32_t> ids;
  };

  explicit SpatialGrid(float cellSize = 2.0f, int bucketBits = 10);

  // Inserts `id` or moves it to `box`.
  void Set(uint32_t id, const Aabb& box) {
    // The usual small move stays in the same cells.
    if (id < entries_.size() && entries_[id].placed && SameCells(entries_[id], box)) return;
    Move(id, box);
  }
  void Remove(uint32_t id);
  bool Contains(uint32_t id) const { return id < entries_.size() && entries_[id].placed; }

  // The cells a box covers; the cells an id was placed in.
  Range RangeOf(const Aabb& box) const;
  const Range& RangeOf(uint32_t id) const { return entries_[id].range; }

  // Calls visit(id) once for every id whose cells meet the box's cells.
  template <class F>
  void Query(const Aabb& box, F&& visit) {
    Query(RangeOf(box), visit);
  }
  // Brings the cache up to date for the cells r: afterwards cache.ids are the
  // ids Query(r, visit) would visit, in another order. True when they were
  // gathered again (the order and the slots may have changed).
  bool Refresh(const Range& r, CachedQuery& cache) {
    if (cache.version == version_ && cache.range == r) return false;
    cache.ids.clear();
    Query(r, [&cache](uint32_t id) { cache.ids.push_back(id); });
    cache.range = r;
    cache.version = version_;
    return true;
  }
  // Through a cache: the same ids as Query(r, visit), in another order.
  template <class F>
  void Query(const Range& r, CachedQuery& cache, F&& visit) {
    Refresh(r, cache);
    for (size_t i = 0; i < cache.ids.size(); ++i) visit(cache.ids[i]);
  }
  // The same for a range of cells (of a grid with the same cell size).
  template <class F>
  void Query(const Range& r, F&& visit) {
    NextStamp();
    for (uint32_t id : large_) Visit(id, visit);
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
  struct Entry {
    Range range;
    // The range's cell edges in cell units, as floats: the low and high edge
    // of the first and of the last cell along x, then along z.
    float x0 = 0, x0End = 0, x1 = 0, x1End = 0, z0 = 0, z0End = 0, z1 = 0, z1End = 0;
    bool placed = false;
    bool large = false;
  };
  // Boxes spanning more cells than this live in a list every query visits.
  static constexpr size_t kMaxCells = 64;

  size_t Bucket(int x, int z) const {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
    return h & mask_;
  }
  // True when the box covers exactly the entry's cells: what RangeOf gives
  // for coordinates in range, for a few compares (false for NaN, which then
  // goes the long way).
  bool SameCells(const Entry& e, const Aabb& box) const {
    auto in = [this](float v, float lo, float hi) {
      float c = v * inverseCell_;
      return c >= lo && c < hi;
    };
    return in(box.min.x, e.x0, e.x0End) && in(box.min.z, e.z0, e.z0End) && in(box.max.x, e.x1, e.x1End) &&
           in(box.max.z, e.z1, e.z1End);
  }
  void Move(uint32_t id, const Aabb& box);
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
  uint32_t version_ = 1;  // bumped whenever an id enters or leaves a bucket
};

}  // namespace pm
