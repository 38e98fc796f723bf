#pragma once
#include <functional>
#include <vector>

namespace pm {

enum class HapticPulse { LightImpact, Selection, SoftImpact };

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void Pulse(HapticPulse kind) = 0;
};

// Records pulses (headless, tests); the web shell forwards them to the page.
class RecordingHaptics : public Haptics {
 public:
  void Pulse(HapticPulse kind) override {
    pulses.push_back(kind);
    if (forward) forward(kind);
  }
  std::vector<HapticPulse> pulses;
  std::function<void(HapticPulse)> forward;
};

}  // namespace pm
