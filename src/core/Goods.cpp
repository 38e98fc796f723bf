/*
 * Reads an item's goods kind by its enum name.
 */
#include "core/Goods.h"

#include "core/EnumField.h"

void Goods::Deserialize(pm::PrefabReader& r) { GetEnumByName(r, "kind", kind); }
