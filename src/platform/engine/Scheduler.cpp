/*
 * Holds delayed actions in one list and runs those that have fallen due. The public calls funnel
 * into Add, which checks the owner and records the clock reading, the earliest frame and a
 * sequence number. Update works in two passes: it first collects and sorts the due entries, then
 * runs them, checking the owner in both passes because one action can switch off the owner of the
 * next. Entries are only marked done while actions run and are erased afterwards, which keeps the
 * collected indices valid.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>

#include "platform/engine/Check.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"

namespace pm {

Scheduler::Scheduler(Engine* engine) : engine_(engine) {
  entries_.reserve(256);
  due_.reserve(256);
}

// Takes fn by reference and moves it out only once every check has passed. A null owner marks the
// entry as posted.
bool Scheduler::Add(Component* owner, Clock clock, const WaitForSeconds* wait, float seconds, int frames,
                    std::function<void()>& fn) {
  if (!PM_CHECK(fn, "Scheduler: a delayed action needs something to run")) return false;
  Entry e;
  e.posted = owner == nullptr;
  if (owner) {
    Node* n = owner->node();
    if (!PM_CHECK(n && n->activeInHierarchy() && !n->destroyPending() && !owner->destroyPending(), "Scheduler: \"",
                  n ? n->name : std::string("?"),
                  "\" is inactive or destroyed, so a routine on it would never run: schedule on an active "
                  "component"))
      return false;
    e.owner = Handle<Component>::From(owner);
    // Remembered so that OwnerGone can tell when the owner's epoch has moved on.
    e.epoch = owner->routineEpoch();
  }
  const TimeState& t = engine_->time();
  e.clock = clock;
  // In a fixed step the delay counts from the fixed clock, the one game code reads there.
  e.start = clock == Clock::Unscaled ? t.unscaledTime : (t.inFixedStep ? t.fixedTime : t.time);
  e.wait = wait;
  e.seconds = seconds;
  // Time delays get the next frame as their earliest, so even a delay of 0 seconds never runs in
  // the current frame.
  e.dueFrame = t.frameCount + (clock == Clock::Frames ? frames : 1);
  e.seq = ++nextSeq_;
  e.fn = std::move(fn);
  entries_.push_back(std::move(e));
  return true;
}

bool Scheduler::AfterSeconds(Component* owner, const WaitForSeconds& wait, std::function<void()> fn) {
  if (!PM_CHECK(owner, "Scheduler::AfterSeconds: a routine needs an owner: pass the component it belongs to"))
    return false;
  return Add(owner, Clock::Scaled, &wait, 0.0f, 0, fn);
}

bool Scheduler::AfterSeconds(Component* owner, float seconds, std::function<void()> fn) {
  if (!PM_CHECK(owner, "Scheduler::AfterSeconds: a routine needs an owner: pass the component it belongs to"))
    return false;
  return Add(owner, Clock::Scaled, nullptr, seconds, 0, fn);
}

bool Scheduler::AfterFrames(Component* owner, int frames, std::function<void()> fn) {
  // Runs before the owner check, so an immediate action needs no owner.
  if (frames <= 0 && fn) {
    fn();
    return true;
  }
  if (!PM_CHECK(owner, "Scheduler::AfterFrames: a routine needs an owner: pass the component it belongs to"))
    return false;
  return Add(owner, Clock::Frames, nullptr, 0.0f, frames, fn);
}

bool Scheduler::Post(float unscaledSeconds, std::function<void()> fn) {
  return Add(nullptr, Clock::Unscaled, nullptr, std::max(0.0f, unscaledSeconds), 0, fn);
}

// An owner that still exists also counts as gone once its epoch differs from the one recorded.
// Posted entries have no owner to lose.
bool Scheduler::OwnerGone(const Entry& e) const {
  if (e.posted) return false;
  Component* owner = e.owner.get();
  return !owner || owner->routineEpoch() != e.epoch || owner->destroyPending() || owner->node()->destroyPending();
}

double Scheduler::Overdue(const Entry& e, int64_t frame) const {
  if (frame < e.dueFrame) return -1;
  if (e.clock == Clock::Frames) return 0;
  const TimeState& t = engine_->time();
  double now = e.clock == Clock::Unscaled ? t.unscaledTime : t.time;
  // A shared wait object is read on each check, so changing its seconds also moves entries already
  // waiting on it.
  double wait = e.wait ? e.wait->seconds : e.seconds;
  double late = now - (e.start + wait);
  // The tolerance absorbs rounding in the summed clock. With start 10, wait 0.5 and now 10.52 the
  // entry is 0.02 late; at 10.4 it gives -1 and keeps waiting.
  return late >= -1e-7 ? std::max(0.0, late) : -1;
}

void Scheduler::Update() {
  const int64_t frame = engine_->time().frameCount;
  due_.clear();
  bool anyDone = false;
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (OwnerGone(e)) {
      e.done = anyDone = true;
      continue;
    }
    double late = Overdue(e, frame);
    if (late >= 0) due_.push_back({late, e.seq, i});
  }
  // The most overdue entry fell due first. Frame delays all report 0, so among themselves they run
  // in scheduling order.
  std::sort(due_.begin(), due_.end(),
            [](const Due& a, const Due& b) { return a.overdue != b.overdue ? a.overdue > b.overdue : a.seq < b.seq; });
  // Index access: actions may schedule more, which grows the list.
  for (const Due& d : due_) {
    Entry& e = entries_[d.index];
    if (e.done) continue;
    // Marked before the call, so that counts taken inside the action leave it out.
    e.done = anyDone = true;
    if (OwnerGone(e)) continue;  // an earlier action switched the owner off
    // Moved to a local because the action may schedule more, and growing the list would move the
    // entry that holds it.
    auto fn = std::move(e.fn);
    fn();
  }
  due_.clear();
  if (anyDone) std::erase_if(entries_, [](const Entry& e) { return e.done; });
}

void Scheduler::Clear() {
  entries_.clear();
  due_.clear();
}

size_t Scheduler::PendingCount() const {
  size_t c = 0;
  for (const auto& e : entries_) c += e.done ? 0 : 1;
  return c;
}

size_t Scheduler::PostedCount() const {
  size_t c = 0;
  for (const auto& e : entries_) c += !e.done && e.posted ? 1 : 0;
  return c;
}

}  // namespace pm
