#pragma once
// Prefab fields that hold one of the game's enumerations by name.
#include <string>

#include "core/GameEnums.h"
#include "platform/engine/Prefab.h"

// Reads `key` as a value of E named as in the asset ("bigDumpling"); false,
// with a content error naming the field and the names it may take, for a
// name E does not have. An absent field keeps `out`.
template <NamedEnum E>
bool GetEnumByName(pm::PrefabReader& r, const char* key, E& out) {
  std::string name;
  if (!r.Has(key) || !r.Get(key, name)) return false;
  if (EnumFromName(name, out)) return true;
  std::string all;
  for (auto n : EnumNames<E>::list) all += (all.empty() ? "" : ", ") + std::string(n);
  r.Error(std::string(key) + ": unknown name \"" + name + "\" (one of: " + all + ")");
  return false;
}
