#include "platform/render/Light.h"

#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"

namespace pm {
namespace {
std::vector<Light*>& Lights() {
  static std::vector<Light*> l;
  return l;
}
}  // namespace

Light* Light::main() { return Lights().empty() ? nullptr : Lights().front(); }
Vector3 Light::direction() const { return node()->forward(); }
void Light::OnEnable() { Lights().push_back(this); }
void Light::OnDisable() { std::erase(Lights(), this); }

void Light::Deserialize(PrefabReader& r) {
  r.Get("color", color);
  r.Get("intensity", intensity);
  r.Get("shadowStrength", shadowStrength);
  r.Get("ambient", ambient);
  r.Get("ambientGround", ambientGround);
}

}  // namespace pm
