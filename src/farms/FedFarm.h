#pragma once
#include <vector>

#include "core/GameEnums.h"
#include "farms/Farm.h"
#include "platform/engine/Math.h"

namespace pm {
class SpriteRenderer;
}
class Goods;

// A farm whose animals eat: carriers put raw goods of RawKind into its feed
// tray (the farm's "FarmRaw_..." volume), up to the level's rawGoodNum, and
// each producer takes one item from the top of the tray per growth (chicken
// pens, fish ponds) or per milk (cow pastures).
class FedFarm : public Farm {
 public:
  static constexpr float kFlightRowHeight = 0.7f;
  static constexpr float kRowHeight = 0.5f;

  // --- scene data
  AllGoodsKind RawKind = AllGoodsKind::wheat;  // the feed it takes
  std::vector<pm::Handle<pm::Node>> rawPos;    // the tray's slots
  pm::Handle<pm::Node> rawNode;                // the tray; feed items are its children
  pm::Handle<pm::Node> AIGoodPos;              // where a worker stands to feed it
  pm::Handle<pm::SpriteRenderer> rawHeadIma;   // the feed's icon
  pm::Handle<pm::TextMesh> goodNumLab;         // "3/10"

  // --- run time
  std::vector<pm::Handle<Goods>> rawGoods;  // the feed in the tray, oldest first
  int rawGoodNum = 0;                       // the level's tray capacity

  void SetState() override;
  // The pad, then the feed counter.
  void SetUIState() override;
  // Room for another feed item.
  virtual bool canGiveGood() const;
  // Takes over a feed item: it flies into the tray in Matter.takeTime and
  // settles into the tray's layout when it lands.
  virtual void GiveGoods(Goods* item);
  // The tray's layout, at once: item i in slot i mod the slot count, 0.5 up per row.
  virtual void SetAllGoodPos();
  // At least one feed item waits.
  bool canEatFood() const { return !rawGoods.empty(); }
  // Feed in the tray, and how much it holds at this level.
  int TrayCount() const { return static_cast<int>(rawGoods.size()); }
  int TrayCapacity() const { return rawGoodNum; }
  // In: the tray's standing point (AIGoodPos).
  HandOver Spots() const override;
  // Eats the newest feed item (nothing when the tray is empty), then AfterEat.
  void EatOne();

  void Deserialize(pm::PrefabReader& r) override;

 protected:
  // Refuses content whose `key` list of spots does not give every producer one.
  static void CheckSpots(pm::PrefabReader& r, const char* key);
  // What eating one feed item leads to on this kind of farm.
  virtual void AfterEat() {}
  // Where item `i` of a stack laid out over `slots` lies in the world: x and z
  // of slot i mod the slot count (of `fallback` without slots), `rowHeight`
  // above `baseY` per full row.
  static pm::Vector3 SlotPoint(const std::vector<pm::Handle<pm::Node>>& slots, size_t i, float baseY, float rowHeight,
                               const pm::Node* fallback);
};
