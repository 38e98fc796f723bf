#pragma once
#include <string>

namespace pm {

// Components on an animated node that take the events its clips raise.
// Returns whether the event meant something to this receiver (an event no
// receiver takes is reported in the log, as a content fault).
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual bool OnAnimationEvent(const std::string& name) = 0;
};

}  // namespace pm
