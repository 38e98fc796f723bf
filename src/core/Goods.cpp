#include "core/Goods.h"

#include "platform/engine/Prefab.h"

void Goods::ReadKind(pm::PrefabReader& r, const char* key, AllGoodsKind& out) {
  if (!r.Has(key)) return;
  std::string name;
  if (!r.Get(key, name)) return;
  if (!EnumFromName(name, out)) r.Error(std::string(key) + ": unknown goods kind \"" + name + "\"");
}

void Goods::Deserialize(pm::PrefabReader& r) { ReadKind(r, "kind", kind); }
