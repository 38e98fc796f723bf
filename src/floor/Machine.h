#pragma once
#include "core/GameEnums.h"
#include "core/Goods.h"
#include "floor/PayPad.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class Node;
}

// A cooking machine of the map: takes raw goods, cooks them one by one onto
// its output stack, and has an upgrade pad ("MachineUp"). This is what the
// map, the carriers and the scene controller use of it.
class Machine : public pm::Component, public PayPad {
 public:
  AllGoodsKind rawKind = AllGoodsKind::wheat;  // the raw goods it accepts
  AllGoodsKind outKind = AllGoodsKind::bigDumpling;  // the dish it makes (what desks order)
  pm::Handle<pm::Node> TipNode;                 // anchor of its upgrade label
  pm::Handle<pm::Node> allUI;                   // its upgrade pad's marker

  // Applies the saved level and open state (scene start, after every object has started).
  virtual void SetState() = 0;
  // Hands out the top finished item; null when there is none.
  virtual Goods* TakeOne() = 0;
  // Accepts another raw item now.
  virtual bool canGiveGood() = 0;
  // Takes over a raw item (the machine animates it in).
  virtual void GiveGoods(Goods* item) = 0;
  // The appear animation when the machine is opened.
  virtual void ScaleAni() = 0;
  // Shows or hides the upgrade pad (tutorial camera moves).
  virtual void SetUpUIState(bool isShow) = 0;

  // The fields every machine has ("outKind").
  void Deserialize(pm::PrefabReader& r) override { Goods::ReadKind(r, "outKind", outKind); }
};
