/*
 * Loads a skin's wheel and stack-point references from its prefab.
 */
#include "characters/PlayerSkin.h"

#include "platform/engine/Prefab.h"

void PlayerSkin::Deserialize(pm::PrefabReader& r) {
  r.NodeRefList("allWheel", allWheel);
  r.NodeRef("takingNode", takingNode);
}
