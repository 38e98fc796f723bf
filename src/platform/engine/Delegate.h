#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace pm {

// A multicast callback list. Add returns an id for Remove; invoking while a
// handler adds or removes others is safe (changes take effect next time).
template <class... Args>
class Delegate {
 public:
  using Fn = std::function<void(Args...)>;
  using Id = uint32_t;

  Id Add(Fn fn) {
    Id id = ++nextId_;
    // Never grow the list under a running handler: it would move that handler.
    (depth_ > 0 ? pending_ : entries_).push_back({id, std::move(fn), true});
    return id;
  }
  bool Remove(Id id) {
    for (auto& e : pending_)
      if (e.id == id && e.live) {
        e.live = false;
        return true;
      }
    for (auto& e : entries_)
      if (e.id == id && e.live) {
        e.live = false;
        dirty_ = true;
        if (depth_ == 0) Compact();
        return true;
      }
    return false;
  }
  void Clear() {
    pending_.clear();
    for (auto& e : entries_) e.live = false;
    dirty_ = true;
    if (depth_ == 0) Compact();
  }
  bool empty() const {
    for (const auto& e : pending_)
      if (e.live) return false;
    for (const auto& e : entries_)
      if (e.live) return false;
    return true;
  }
  size_t size() const {
    size_t n = 0;
    for (const auto& e : entries_) n += e.live ? 1 : 0;
    for (const auto& e : pending_) n += e.live ? 1 : 0;
    return n;
  }
  void Invoke(Args... args) {
    ++depth_;
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i)
      if (entries_[i].live) entries_[i].fn(args...);
    if (--depth_ == 0) {
      if (!pending_.empty()) {
        for (auto& e : pending_) entries_.push_back(std::move(e));
        pending_.clear();
      }
      if (dirty_) Compact();
    }
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    Id id;
    Fn fn;
    bool live;
  };
  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.live; });
    dirty_ = false;
  }
  std::vector<Entry> entries_;
  std::vector<Entry> pending_;
  Id nextId_ = 0;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace pm
