#pragma once
#include <cstdint>

namespace pm {

// Frame and fixed-step clocks of one engine. Game code reads them through the
// static facade `Time`, which answers for the current engine.
struct TimeState {
  double time = 0;            // game time at the start of this frame (or fixed step)
  double fixedTime = 0;       // game time of the last fixed step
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
};

class Time {
 public:
  static constexpr float kFixedStep = 0.02f;
  // Frames per second every shell paces the engine at (Engine::SetTargetFrameRate).
  static constexpr int kTargetFrameRate = 60;
  // Inside a fixed step these answer the fixed clock, as game code expects.
  static float deltaTime();
  static float fixedDeltaTime();
  static float unscaledDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static int64_t frameCount();
  static float timeScale();
  static void SetTimeScale(float s);
};

}  // namespace pm
