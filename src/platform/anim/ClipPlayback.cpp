#include "platform/anim/ClipPlayback.h"

#include <cmath>
#include <cstring>
#include <set>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/ProcessState.h"

namespace pm {
namespace {
// Each content fault is reported once per process, not on every replay.
bool FirstReport(const std::string& key) {
  // insert reports true only for a key not yet in the set, so the first caller with a key gets
  // true and later ones false.
  static ProcessLocal<std::set<std::string>> seen;
  return seen->insert(key).second;
}

// Nothing but the picture depends on where `n` and its subtree are. A leaf
// with no components may be a mount point that something is put on later.
bool OnlyDrawn(const Node& n) {
  if (n.components().empty() && n.childCount() == 0) return false;
  for (const auto& c : n.components())
    if (!c->onlyDraws()) return false;
  for (const auto& child : n.children())
    if (!OnlyDrawn(*child)) return false;
  return true;
}
}  // namespace

void ClipPlayback::Start(std::shared_ptr<const AnimationClip> clip, Node* root) {
  ++generation_;
  clip_ = std::move(clip);
  root_ = Handle<Node>::From(root);
  bound_.clear();
  posed_ = 0;
  time_ = 0;
  loops_ = 0;
  fresh_ = true;
  if (!clip_ || !root) {
    clip_ = nullptr;
    return;
  }
  const Engine* engine = Engine::Current();
  const bool drawing = !engine || engine->drawing();
  for (const auto& t : clip_->tracks) {
    Node* n = t.path.empty() ? root : root->Find(t.path);
    if (!n) {
      if (FirstReport(clip_->file + "|" + root->Path() + "|" + t.path))
        Log::Error(clip_->file, ": track path \"", t.path, "\" not found below \"", root->Path(), "\"");
      continue;
    }
    Bound& b = bound_.emplace_back(Bound{Handle<Node>::From(n), &t});
    b.unseen = !drawing && OnlyDrawn(*n);
    posed_ += !b.unseen;
  }
  Sample();
}

void ClipPlayback::Stop() {
  ++generation_;
  clip_ = nullptr;
  bound_.clear();
  posed_ = 0;
}

float ClipPlayback::normalizedTime() const {
  if (!clip_) return 0.0f;
  // Not wrapped for looping clips: 2.5 s into a 1 s loop gives 2.5. A clip of zero length counts
  // as finished at once.
  return clip_->length > 0 ? static_cast<float>(time_ / clip_->length) : 1.0f;
}

void ClipPlayback::Raise(const std::string& name) {
  Node* n = root_.get();
  if (!n) return;
  bool taken = false;
  const auto& comps = n->components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->destroyPending() || !c->enabled()) continue;
    // Every enabled receiver is told, even after one has taken the event.
    if (auto* r = dynamic_cast<AnimationEventReceiver*>(c)) taken |= r->OnAnimationEvent(name);
  }
  if (!taken && FirstReport(clip_->file + "|event|" + name + "|" + n->Path()))
    Log::Warning(clip_->file, ": animation event \"", name, "\" has no receiver on \"", n->Path(), "\"");
}

void ClipPlayback::Advance(float dt) {
  if (!clip_) return;
  const uint32_t gen = generation_;
  const AnimationClip& c = *clip_;
  double prev = time_;
  double cur = time_ + std::max(0.0f, dt);
  if (!c.loop) cur = std::min(cur, static_cast<double>(c.length));
  // Set before any event is raised, so a receiver that asks for the time sees the end of this
  // step.
  time_ = cur;
  bool fresh = fresh_;
  fresh_ = false;
  if (!c.events.empty()) {
    // Each pass k of a loop shifts the events by k lengths. With length 1, an event at 0.2 and a
    // step from 0.9 to 1.3, passes 0 and 1 are checked: 0.2 is already behind, 1.2 is due.
    const double len = c.length;
    long first = c.loop ? static_cast<long>(std::floor(prev / len)) : 0;
    long last = c.loop ? static_cast<long>(std::floor(cur / len)) : 0;
    // A clip far shorter than a frame would otherwise spin here.
    if (last - first > 64) first = last - 64;
    for (long k = first; k <= last; ++k) {
      for (const auto& e : c.events) {
        double at = e.time + k * len;
        // The start of the step is excluded and its end included, so an event exactly on the
        // border between two steps is raised once.
        bool due = (at > prev || (fresh && at >= prev)) && at <= cur;
        if (!due) continue;
        Raise(e.name);
        if (generation_ != gen) return;  // the event started or stopped a clip
      }
    }
  }
  Sample();
}

void ClipPlayback::Sample() {
  if (!clip_ || posed_ == 0) return;
  const AnimationClip& c = *clip_;
  const double length = c.length;
  float t;
  if (c.loop) {
    // A whole number of lengths below 2^29 times a float's length is exact, so
    // the remainder after it is exact too: fmod's answer without its work.
    while ((loops_ + 1) * length <= time_ && loops_ < 5e8) ++loops_;
    t = static_cast<float>(loops_ < 5e8 ? time_ - loops_ * length : std::fmod(time_, length));
  } else {
    t = static_cast<float>(std::min(time_, length));
  }
  for (Bound& b : bound_) {
    Node* n = b.node.get();
    if (!n || b.unseen) continue;
    Vector3 v = b.track->Sample(t);
    switch (b.track->property) {
      case AnimationClip::Property::Position: n->SetLocalPosition(v); break;
      case AnimationClip::Property::Rotation: n->SetLocalRotation(RotationOf(b, v)); break;
      case AnimationClip::Property::Scale: n->SetLocalScale(v); break;
    }
  }
}

const Quaternion& ClipPlayback::RotationOf(Bound& b, const Vector3& euler) {
  // Compared bit for bit: the kept turns are the ones Quat::Euler would make,
  // and they are put together as it puts them.
  if (b.converted && std::memcmp(&b.euler, &euler, sizeof euler) == 0) return b.rotation;
  static const Vector3 kAxes[3] = {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
  for (int i = 0; i < 3; ++i)
    if (!b.converted || std::memcmp(&b.euler[i], &euler[i], sizeof(float)) != 0)
      b.axis[i] = Quat::AngleAxisDegrees(euler[i], kAxes[i]);
  b.euler = euler;
  b.rotation = b.axis[1] * b.axis[0] * b.axis[2];
  b.converted = true;
  return b.rotation;
}

}  // namespace pm
