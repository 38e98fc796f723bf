#pragma once
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/engine/Component.h"
#include "platform/engine/Scheduler.h"

// Delayed actions tied to a scene component, on the engine's one delay queue
// (Scheduler): refused when the component's object is already inactive or
// destroyed, dropped when it is destroyed or deactivated before they are due.
class ExtendFun {
 public:
  // Wait objects per distinct delay, reused so repeated delays allocate none.
  // Never cleared while routines may wait on them.
  static std::unordered_map<float, std::unique_ptr<pm::WaitForSeconds>> secondDic;

  // Runs `fun` once, `delay` seconds of game time later (a delay of 0 still
  // waits for the next frame).
  static void DelayDoSecond(pm::Component* mono, float delay, std::function<void()> fun);
  // Runs `fun` after `delay` frames; with delay <= 0 during the call itself.
  static void DelayDoFrame(pm::Component* mono, int delay, std::function<void()> fun);
};
