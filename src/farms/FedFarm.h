#pragma once
#include "core/GameEnums.h"
#include "farms/Farm.h"

class Goods;

// A farm that is fed raw goods by carriers (chicken pens, fish ponds, cow
// pastures, each at its own "FarmRaw_..." volume).
class FedFarm : public Farm {
 public:
  // Accepts another feed item now.
  virtual bool canGiveGood() = 0;
  // The kind of feed it takes.
  virtual AllGoodsKind RawKind() const = 0;
  // Takes over a feed item (the farm animates it in).
  virtual void GiveGoods(Goods* item) = 0;
};
