#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class Text;
}

// One toast message on the HUD. It lives its own kLife seconds from
// SetUIState on, whatever other toasts come meanwhile.
class ToastUI : public pm::Component {
 public:
  static constexpr float kLife = 3.0f;
  pm::Handle<pm::Text> tips;

  // Sets the text, logs it and starts the toast's life.
  void SetUIState(const std::string& msg);

  void Awake() override;
  void Deserialize(pm::PrefabReader& r) override;
};
