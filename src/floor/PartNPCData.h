#pragma once
#include <vector>

#include "core/OrderData.h"
#include "platform/engine/Handle.h"

class NPC;

// One customer party: its order lines, its customers and its bill in coins.
struct PartNPCData {
  std::vector<OrderData> allOrder;
  std::vector<pm::Handle<NPC>> allNPC;
  int payNum = 0;
};
