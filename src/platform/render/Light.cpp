/*
 * Registers enabled lights with their render world, and reads a light's settings from a prefab.
 */
#include "platform/render/Light.h"

#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/render/RenderWorld.h"

namespace pm {
Light* Light::main() {
  RenderWorld* w = RenderWorld::Current();
  // The front of the list wins; once that light is disabled, the next one takes over. Null also
  // when there is no current world.
  return w && !w->lights.items.empty() ? w->lights.items.front() : nullptr;
}
Vector3 Light::direction() const { return node()->forward(); }
void Light::OnEnable() { RenderWorld::For(*this).lights.Add(this); }
void Light::OnDisable() { RenderWorld::For(*this).lights.Remove(this); }

void Light::Deserialize(PrefabReader& r) {
  r.Get("color", color);
  r.Get("intensity", intensity);
  r.Get("shadowStrength", shadowStrength);
  r.Get("ambient", ambient);
  r.Get("ambientGround", ambientGround);
}

}  // namespace pm
