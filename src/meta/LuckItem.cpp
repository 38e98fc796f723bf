/*
 * Connects the slot's icon and label to the prefab's references.
 */
#include "meta/LuckItem.h"

#include "platform/engine/Prefab.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

void LuckItem::Deserialize(pm::PrefabReader& r) {
  r.Ref("head", head);
  r.Ref("tips", tips);
}
