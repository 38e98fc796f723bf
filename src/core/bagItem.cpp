/*
 * Resolves the icon and count label references from the prefab.
 */
#include "core/bagItem.h"

#include "platform/engine/Prefab.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void bagItem::Deserialize(pm::PrefabReader& r) {
  r.Ref("headIma", headIma);
  r.Ref("numLab", numLab);
}
