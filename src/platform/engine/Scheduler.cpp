#include "platform/engine/Scheduler.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace pm {

Scheduler::Scheduler(Engine* engine) : engine_(engine) { entries_.reserve(256); }

bool Scheduler::AddTimed(Component* owner, const WaitForSeconds* wait, float seconds, std::function<void()>& fn) {
  if (!owner || !fn) {
    Log::Error("Scheduler: delayed action needs an owner and an action");
    return false;
  }
  Entry e;
  e.owner = Handle<Component>::From(owner);
  e.epoch = owner->routineEpoch();
  e.startTime = Time::timeAsDouble();
  e.wait = wait;
  e.seconds = seconds;
  e.dueFrame = engine_->time().frameCount + 1;
  e.fn = std::move(fn);
  entries_.push_back(std::move(e));
  return true;
}

void Scheduler::AfterSeconds(Component* owner, const WaitForSeconds& wait, std::function<void()> fn) {
  AddTimed(owner, &wait, 0.0f, fn);
}

void Scheduler::AfterSeconds(Component* owner, float seconds, std::function<void()> fn) {
  AddTimed(owner, nullptr, seconds, fn);
}

void Scheduler::AfterFrames(Component* owner, int frames, std::function<void()> fn) {
  if (!fn) return;
  if (frames <= 0) {
    fn();
    return;
  }
  if (!owner) {
    Log::Error("Scheduler: frame delay needs an owner");
    return;
  }
  Entry e;
  e.owner = Handle<Component>::From(owner);
  e.epoch = owner->routineEpoch();
  e.byFrames = true;
  e.dueFrame = engine_->time().frameCount + frames;
  e.fn = std::move(fn);
  entries_.push_back(std::move(e));
}

void Scheduler::Update() {
  const int64_t frame = engine_->time().frameCount;
  const double now = engine_->time().time;
  bool anyDone = false;
  // Index loop: actions may schedule more (they wait for a later frame).
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.done) continue;
    Component* owner = e.owner.get();
    if (!owner || owner->routineEpoch() != e.epoch || owner->destroyPending()) {
      e.done = anyDone = true;
      continue;
    }
    if (frame < e.dueFrame) continue;
    if (!e.byFrames) {
      float wait = e.wait ? e.wait->seconds : e.seconds;
      if (now < e.startTime + wait - 1e-7) continue;
    }
    auto fn = std::move(e.fn);
    e.done = anyDone = true;
    fn();
  }
  if (anyDone) std::erase_if(entries_, [](const Entry& e) { return e.done; });
}

void Scheduler::Clear() { entries_.clear(); }

size_t Scheduler::PendingCount() const {
  size_t c = 0;
  for (const auto& e : entries_) c += e.done ? 0 : 1;
  return c;
}

}  // namespace pm
