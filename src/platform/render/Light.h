#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pm {

// The scene's directional light: it shines along its node's forward.
// Prefab fields: color, intensity, shadowStrength (0..1), ambient (sky
// colour), ambientGround.
class Light : public Component {
 public:
  Vector4 color{1.0f, 0.97f, 0.9f, 1.0f};
  float intensity = 1.0f;
  float shadowStrength = 0.6f;
  Vector4 ambient{0.62f, 0.66f, 0.74f, 1.0f};
  Vector4 ambientGround{0.5f, 0.45f, 0.42f, 1.0f};

  // The first enabled light, or null (the renderer then uses a default sun).
  static Light* main();
  Vector3 direction() const;

  void OnEnable() override;
  void OnDisable() override;
  void Deserialize(PrefabReader& r) override;
};

}  // namespace pm
