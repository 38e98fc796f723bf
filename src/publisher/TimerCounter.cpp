/*
 * Counts down in Update and calls Done at zero, which runs the action and, while repetitions
 * remain, sets up the next round. Time left over when a round ends is dropped, so with 0.1 s
 * frames a 0.25 s round takes three frames.
 */
#include "publisher/TimerCounter.h"

#include "platform/engine/Time.h"

void TimerCounter::StartTimer(std::function<void()> pDelDone, float pSeconds, int pCount, bool pIgnoreTimeScale) {
  mDelDone = std::move(pDelDone);
  mTotalTime = pSeconds;
  mCount = pCount;
  mIgnoreTimeScale = pIgnoreTimeScale;
  if (pSeconds <= 0) {
    Done();
    return;
  }
  mTimeCounter = pSeconds;
  mIsRunning = true;
}

void TimerCounter::ExecuteOnce() {
  mTimeCounter = mTotalTime;
  mIsRunning = true;
}

void TimerCounter::CancelTimer() {
  mIsRunning = false;
  mDelDone = nullptr;
  mTotalTime = 0;
  mTimeCounter = -1;
}

void TimerCounter::Done() {
  mIsRunning = false;
  // Taken out for the call: the action may start the timer again.
  auto action = mDelDone;
  if (action) action();
  --mCount;
  // A count of 3 runs the action three times: 3 to 2, 2 to 1, then 1 to 0 stops it. A count of 0
  // still runs it once.
  if (mCount > 0) {
    mTimeCounter = mTotalTime;
    mIsRunning = true;
  } else {
    mTimeCounter = 0;
  }
}

void TimerCounter::Update() {
  if (!mIsRunning || mTimeCounter <= 0) return;
  mTimeCounter -= mIgnoreTimeScale ? pm::Time::unscaledDeltaTime() : pm::Time::deltaTime();
  if (mTimeCounter <= 0) Done();
}
