#pragma once
#include <cstdint>

namespace pm {

// Frame and fixed-step clocks of one engine. Game code reads them through the
// static facade `Time`, which answers for the current engine.
struct TimeState {
  double time = 0;       // game time at the start of this frame (or fixed step)
  double fixedTime = 0;  // game time of the last fixed step
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;
  int64_t frameCount = 0;
  bool inFixedStep = false;
  double accumulator = 0;
  // What Time::deltaTime() answers: fixedDeltaTime inside a fixed step, else
  // deltaTime (kept by the engine, read on most components' steps).
  float stepDeltaTime = 0;
};

class Time {
 public:
  static constexpr float kFixedStep = 0.02f;
  // Frames per second every shell paces the engine at (Engine::SetTargetFrameRate).
  static constexpr int kTargetFrameRate = 60;
  // Inside a fixed step these answer the fixed clock, as game code expects.
  // Without an engine they report the misuse and abort (Engine::Get).
  static float deltaTime() { return Now().stepDeltaTime; }
  static float fixedDeltaTime() { return Now().fixedDeltaTime; }
  static float unscaledDeltaTime() { return Now().unscaledDeltaTime; }
  static float time() { return static_cast<float>(timeAsDouble()); }
  static double timeAsDouble() {
    const TimeState& t = Now();
    return t.inFixedStep ? t.fixedTime : t.time;
  }
  static float unscaledTime() { return static_cast<float>(Now().unscaledTime); }
  static float realtimeSinceStartup() { return static_cast<float>(Now().realtimeSinceStartup); }
  static int64_t frameCount() { return Now().frameCount; }
  static float timeScale() { return Now().timeScale; }
  // Negative scales count as 0.
  static void SetTimeScale(float s);

 private:
  friend class Engine;
  // The clocks of Engine::Current(), kept by the engine (read on every component's step).
  static inline TimeState* current_ = nullptr;
  static TimeState& Now() { return current_ ? *current_ : NoEngine(); }
  [[noreturn]] static TimeState& NoEngine();
};

}  // namespace pm
