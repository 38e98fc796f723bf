#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/engine/Handle.h"

namespace pm {

class Node;

// One clip playing on one node: its tracks bound to the node's descendants
// at start, its time, and its events. Used by Animator and Animation.
class ClipPlayback {
 public:
  // Plays `clip` on `root` from time 0 and applies its first pose. Where the
  // engine draws nothing, tracks whose nodes carry only drawing (Component::
  // onlyDraws) are timed but not applied; a node put below one later is posed
  // again from the next clip on.
  void Start(std::shared_ptr<const AnimationClip> clip, Node* root);
  void Stop();
  const AnimationClip* clip() const { return clip_.get(); }
  bool playing() const { return clip_ != nullptr; }
  // Seconds into the clip, counting every loop.
  double time() const { return time_; }
  // time / length (1 and more once a clip has run through).
  float normalizedTime() const;
  bool finished() const { return clip_ && !clip_->loop && time_ >= clip_->length; }

  // Moves clip time on by `dt` (already scaled by the speeds), raises the
  // events passed, in order, on the root's AnimationEventReceivers, then
  // applies the pose. Returns at once if an event started another clip.
  void Advance(float dt);

 private:
  void Raise(const std::string& name);
  void Sample();
  struct Bound {
    Handle<Node> node;
    const AnimationClip::Track* track;
    // A rotation track's last Euler sample, the turn about each axis it made
    // and their product: a third of the samples repeat the last (held poses,
    // clips run through), and most of the rest swing about one axis only.
    Vector3 euler{0.0f};
    Quaternion axis[3] = {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    Quaternion rotation{1, 0, 0, 0};
    bool converted = false;
    // Only pictures hang on this node: where nothing is drawn it is not posed.
    bool unseen = false;
  };
  // The quaternion of a rotation track's sample `euler` (Quat::Euler's, to the bit).
  static const Quaternion& RotationOf(Bound& b, const Vector3& euler);
  std::shared_ptr<const AnimationClip> clip_;
  Handle<Node> root_;
  std::vector<Bound> bound_;
  double time_ = 0;
  // Whole loops of a looping clip in time_: time_ minus loops_ times the
  // length is time_'s remainder (exactly what fmod gives, kept as time grows).
  double loops_ = 0;
  size_t posed_ = 0;    // bound tracks that are applied
  bool fresh_ = false;  // events at time 0 are still due
  uint32_t generation_ = 0;
};

}  // namespace pm
