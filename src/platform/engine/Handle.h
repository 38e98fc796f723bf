#pragma once
#include <memory>

namespace pm {

// A weak reference to a node or component: reads as null once the object
// has been destroyed. Cheap to test (one atomic load, no refcount traffic).
// A Handle<const T> reads without being able to change what it refers to.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  template <class U>
  Handle(const std::shared_ptr<U>& p) : raw_(p.get()), life_(p) {}
  template <class U>
  Handle(const Handle<U>& o) : raw_(o.raw_), life_(o.life_) {}
  // Builds a handle from a raw pointer to an object that lives in a shared_ptr.
  static Handle From(T* p) {
    Handle h;
    if (p) {
      h.raw_ = p;
      h.life_ = p->Lifetime();
    }
    return h;
  }

  T* get() const { return life_.expired() ? nullptr : raw_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    raw_ = nullptr;
    life_.reset();
  }

 private:
  template <class U>
  friend class Handle;
  T* raw_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace pm
