#include "platform/physics/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace pm {
namespace {
int CellOf(float v, float inverseCell) {
  // Clamped so that absurd coordinates still give a finite range (NaN goes to
  // the low end: std::max returns its first argument when they do not
  // compare); then floored by hand, a fraction of the cost of floorf.
  float c = std::min(1.0e6f, std::max(-1.0e6f, v * inverseCell));
  int i = static_cast<int>(c);
  return i - (c < static_cast<float>(i));
}

}  // namespace

SpatialGrid::SpatialGrid(float cellSize, int bucketBits)
    : inverseCell_(1.0f / cellSize), mask_((1u << bucketBits) - 1u), buckets_(size_t(1) << bucketBits) {
  // Bodies wander into new cells for a long time; room up front keeps the
  // steady state free of allocation.
  for (auto& b : buckets_) b.reserve(8);
}

SpatialGrid::Range SpatialGrid::RangeOf(const Aabb& box) const {
  return {CellOf(box.min.x, inverseCell_), CellOf(box.min.z, inverseCell_), CellOf(box.max.x, inverseCell_),
          CellOf(box.max.z, inverseCell_)};
}

void SpatialGrid::Move(uint32_t id, const Aabb& box) {
  if (id >= entries_.size()) {
    entries_.resize(id + 1);
    stamps_.resize(id + 1, 0);
  }
  Entry& e = entries_[id];
  Range r = RangeOf(box);
  if (e.placed && e.range == r) return;
  if (e.placed) Unplace(id);
  e.range = r;
  auto edges = [](int k, float& lo, float& hi) {
    lo = static_cast<float>(k);
    hi = static_cast<float>(k + 1);
  };
  edges(r.x0, e.x0, e.x0End);
  edges(r.x1, e.x1, e.x1End);
  edges(r.z0, e.z0, e.z0End);
  edges(r.z1, e.z1, e.z1End);
  Place(id);
}

void SpatialGrid::Remove(uint32_t id) {
  if (Contains(id)) Unplace(id);
}

void SpatialGrid::Place(uint32_t id) {
  ++version_;
  Entry& e = entries_[id];
  e.placed = true;
  e.large = e.range.Cells() > kMaxCells;
  if (e.large) {
    large_.push_back(id);
    return;
  }
  for (int z = e.range.z0; z <= e.range.z1; ++z)
    for (int x = e.range.x0; x <= e.range.x1; ++x) {
      auto& bucket = buckets_[Bucket(x, z)];
      // Two cells of one box may share a bucket: keep the id once.
      if (std::find(bucket.begin(), bucket.end(), id) == bucket.end()) bucket.push_back(id);
    }
}

void SpatialGrid::Unplace(uint32_t id) {
  ++version_;
  Entry& e = entries_[id];
  e.placed = false;
  auto drop = [id](std::vector<uint32_t>& list) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
  };
  if (e.large) {
    drop(large_);
    return;
  }
  for (int z = e.range.z0; z <= e.range.z1; ++z)
    for (int x = e.range.x0; x <= e.range.x1; ++x) drop(buckets_[Bucket(x, z)]);
}

void SpatialGrid::NextStamp() {
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0);
    stamp_ = 1;
  }
}

}  // namespace pm
