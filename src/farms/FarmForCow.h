#pragma once
#include <vector>

#include "farms/FedFarm.h"

// A cow pasture (FarmItemForCow) fed at its "FarmRaw_Cow" tray: every feed
// item a cow eats comes out as milk on the milk tray, where carriers take it
// ("FarmOut_Cow"), newest first; no more than canUseNum bottles wait.
class FarmForCow : public FedFarm {
 public:
  static constexpr float kMilkJumpHeight = 3.0f;
  static constexpr float kMilkJumpTime = 0.5f;

  std::vector<pm::Handle<pm::Node>> outPos;  // the milk tray's slots
  pm::Handle<pm::Node> outNode;              // the milk tray
  std::vector<pm::Handle<Goods>> outGoods;   // milk waiting, oldest first
  pm::Handle<pm::Node> AIOutGoodPos;         // where a worker stands to take milk
  pm::Handle<pm::Node> MilkStartPos;         // where new milk appears

  // Room on the milk tray for another bottle.
  bool canOutGood() const { return static_cast<int>(outGoods.size()) < config.canUseNum; }
  bool canTakeGood() const { return !outGoods.empty(); }
  int MilkCount() const { return static_cast<int>(outGoods.size()); }
  // In: the feed tray; out: the milk tray's standing point (AIOutGoodPos), not the cows.
  HandOver Spots() const override;
  // The newest bottle, off the tray; null when none waits.
  virtual Goods* TakeOne();
  // One new bottle jumps from MilkStartPos onto the milk tray.
  void OutOne();

  void SetState() override;
  void Deserialize(pm::PrefabReader& r) override;

 protected:
  void AfterEat() override { OutOne(); }
};
