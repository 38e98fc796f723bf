#include "core/Goods.h"

#include "platform/engine/Prefab.h"

void Goods::Deserialize(pm::PrefabReader& r) {
  if (!r.Has("kind")) return;
  std::string name;
  if (!r.Get("kind", name)) return;
  if (!EnumFromName(name, kind)) r.Error("kind: unknown goods kind \"" + name + "\"");
}
