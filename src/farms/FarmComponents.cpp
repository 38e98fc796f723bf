/*
 * Binds the concrete farms and their producers to the type names that prefabs use.
 */
#include "farms/FarmComponents.h"

#include "farms/FarmForAutoChicken.h"
#include "farms/FarmForChicken.h"
#include "farms/FarmForCow.h"
#include "farms/FarmForFish.h"
#include "farms/FarmForWheat.h"
#include "farms/FarmItemForAutoChicken.h"
#include "farms/FarmItemForChicken.h"
#include "farms/FarmItemForCow.h"
#include "farms/FarmItemForFish.h"
#include "farms/FarmItemForWheat.h"
#include "platform/engine/ComponentRegistry.h"

// Each string is a key into prefab data, so renaming a class must not change its string unless the
// prefabs change too. The shared bases Farm and FarmItem are not registered here, and a new kind
// of farm needs an entry for itself and one for its producer.
void RegisterFarmComponents() {
  pm::ComponentRegistry::Register<FarmForWheat>("FarmForWheat");
  pm::ComponentRegistry::Register<FarmForAutoChicken>("FarmForAutoChicken");
  pm::ComponentRegistry::Register<FarmForChicken>("FarmForChicken");
  pm::ComponentRegistry::Register<FarmForFish>("FarmForFish");
  pm::ComponentRegistry::Register<FarmForCow>("FarmForCow");
  pm::ComponentRegistry::Register<FarmItemForWheat>("FarmItemForWheat");
  pm::ComponentRegistry::Register<FarmItemForAutoChicken>("FarmItemForAutoChicken");
  pm::ComponentRegistry::Register<FarmItemForChicken>("FarmItemForChicken");
  pm::ComponentRegistry::Register<FarmItemForFish>("FarmItemForFish");
  pm::ComponentRegistry::Register<FarmItemForCow>("FarmItemForCow");
}
