#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace pm {

// Components of one kind that are enabled right now, in enabling order.
// `version` changes whenever the membership does.
template <class T>
struct ComponentList {
  std::vector<T*> items;
  uint32_t version = 0;
  void Add(T* c) {
    items.push_back(c);
    ++version;
  }
  void Remove(T* c) {
    auto it = std::find(items.begin(), items.end(), c);
    if (it == items.end()) return;
    items.erase(it);
    ++version;
  }
};

}  // namespace pm
