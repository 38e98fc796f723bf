#pragma once
#include <memory>

#include "core/GameEnums.h"
#include "floor/PartNPCData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class Node;
class ParticleSystem;
}  // namespace pm
class Goods;

// A dining desk of the map. What the map, the carriers and the scene
// controller use of it: its phase, the party being served, the hand-over of
// dishes and the collection of its bill.
class Desk : public pm::Component {
 public:
  DeskState state = DeskState::none;
  std::shared_ptr<PartNPCData> nowDeal;  // the party being served, if any
  pm::Handle<pm::ParticleSystem> eff;    // played when the desk is raised
  bool isVIPDesk = false;

  // Takes a served dish (the desk takes over the object).
  virtual void GiveGoods(Goods* item) = 0;
  // The avatar collects the bill lying on the desk.
  virtual void TakeMoney() = 0;
  // Whether `coin` (a coin-pickup trigger) belongs to this desk's bill.
  virtual bool CheckWhoCoin(pm::Node* coin) = 0;
};
