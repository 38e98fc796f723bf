/*
 * Resolves the model's two animation references from its prefab.
 */
#include "core/aniState.h"

#include "platform/engine/Prefab.h"

void aniState::Deserialize(pm::PrefabReader& r) {
  r.Ref("ani", ani);
  r.Ref("anitor", anitor);
}
