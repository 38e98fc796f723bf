#include "platform/services/MainLoop.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"

namespace pm {
namespace {

// Lives on a node of the engine's DontDestroyOnLoad scene, so it survives
// scene loads and dies with its engine.
class MainLoopDispatcher : public Component {
 public:
  struct Entry {
    double due;
    uint64_t seq;
    int64_t postedFrame;
    std::function<void()> fn;
  };

  void Add(float delay, std::function<void()> fn) {
    auto& t = Engine::Get().time();
    entries_.push_back({t.unscaledTime + std::max(0.0f, delay), ++seq_, t.frameCount, std::move(fn)});
  }

  void Update() override {
    auto& t = Engine::Get().time();
    due_.clear();
    for (size_t i = 0; i < entries_.size();) {
      if (entries_[i].due <= t.unscaledTime + 1e-9 && entries_[i].postedFrame < t.frameCount) {
        due_.push_back(std::move(entries_[i]));
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    std::sort(due_.begin(), due_.end(),
              [](const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    // Actions may post more; those wait for a later frame.
    for (auto& e : due_) e.fn();
    due_.clear();
  }

  size_t pending() const { return entries_.size(); }
  const char* TypeName() const override { return "MainLoopDispatcher"; }

 private:
  std::vector<Entry> entries_;
  std::vector<Entry> due_;
  uint64_t seq_ = 0;
};

Handle<MainLoopDispatcher>& Slot() {
  static Handle<MainLoopDispatcher> h;
  return h;
}

MainLoopDispatcher* Dispatcher(bool create) {
  if (auto* d = Slot().get(); d && d->node() && d->node()->scene() && d->node()->scene()->engine() == Engine::Current())
    return d;
  if (!create || !Engine::Current()) return nullptr;
  Node* n = Engine::Get().persistentScene().CreateNode("MainLoop");
  auto* d = n->AddComponent<MainLoopDispatcher>();
  Slot() = Handle<MainLoopDispatcher>::From(d);
  return d;
}

}  // namespace

void MainLoop::Post(float delaySeconds, std::function<void()> fn) {
  if (!fn) return;
  MainLoopDispatcher* d = Dispatcher(true);
  if (!d) {
    Log::Error("MainLoop: no engine to deliver a service completion on; dropped");
    return;
  }
  d->Add(delaySeconds, std::move(fn));
}

size_t MainLoop::Pending() {
  MainLoopDispatcher* d = Dispatcher(false);
  return d ? d->pending() : 0;
}

}  // namespace pm
