#pragma once
#include <functional>

#include "platform/engine/Component.h"

// A repeating countdown on a scene object: every frame it runs down by the
// frame's time, calls its action at zero and starts again while repetitions remain.
class TimerCounter : public pm::Component {
 public:
  std::function<void()> mDelDone;
  bool mIsRunning = false;
  float mTotalTime = 0;
  float mTimeCounter = -1;
  int mCount = 0;  // repetitions left
  bool mIgnoreTimeScale = false;

  // Counts `pSeconds` `pCount` times; at once (Done) when pSeconds <= 0.
  void StartTimer(std::function<void()> pDelDone, float pSeconds, int pCount, bool pIgnoreTimeScale);
  // Starts the current round again from the full time.
  void ExecuteOnce();
  void ResetTimeDelta(float pSeconds) { mTotalTime = pSeconds; }
  void CancelTimer();
  void PauseTimer(bool pPause) { mIsRunning = !pPause; }
  bool IsRunning() const { return mIsRunning; }
  void Done();
  void Update() override;
};
