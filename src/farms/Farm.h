#pragma once
#include <vector>

#include "core/FarmConfig.h"
#include "core/GameEnums.h"
#include "core/HandOver.h"
#include "core/PayPad.h"
#include "core/PayStep.h"
#include "platform/engine/Component.h"
#include "platform/engine/FunctionRef.h"
#include "platform/engine/Handle.h"

namespace pm {
class Collider;
class Node;
class ParticleSystem;
class PrefabReader;
class TextMesh;
}  // namespace pm
class FarmItem;
class MapData;
class TipsUI;

// A station that produces raw goods on a map: a wheat field, an orange
// grove, a chicken pen, a fish pond or a cow pasture. It owns a fixed list of
// producers, of which the first config.canUseNum are active; its level (in
// the map's record, slot dataIndex) sets how many, how fast they grow and
// how much feed a fed farm's tray holds. The avatar raises the level on the
// farm's pad ("FarmUp", named with the farm's index in Map.farms) through
// the shared ramped pay step. Farms are never locked.
class Farm : public pm::Component, public PayPad {
 public:
  static constexpr float kHiddenPadHeight = -10.0f;
  static constexpr float kLevelUpScale = 1.2f;
  static constexpr float kLevelUpHalfTime = 0.2f;
  static constexpr int kFirstMapMaxLevel = 1;

  // --- scene data
  std::vector<pm::Handle<FarmItem>> allGoods;  // the producers, in a fixed order
  AllGoodsKind OutKind = AllGoodsKind::wheat;  // set by Init from farmKind
  pm::Handle<pm::Node> TipNode;                // label anchor, target of paid coins
  pm::Handle<pm::Node> allUI;                  // the pad's marker
  pm::Handle<pm::Node> canUpNode, maxNode;     // marker contents below / at the top level
  pm::Handle<pm::TextMesh> payNumLab, levelNumLab;
  pm::Handle<pm::ParticleSystem> eff;  // played on every level-up
  pm::Handle<pm::Node> meshNode;       // bounced on every level-up
  int dataIndex = 0;                   // 0 farm1, 1 farm2, 2 farm3 of the map's record
  AllFarmKind farmKind = AllFarmKind::Wheat_Farm;
  pm::Handle<pm::Node> canUpAni;         // shown while an upgrade is possible
  pm::Handle<pm::Collider> payCollider;  // the pad's trigger ("FarmUp")

  // --- run time
  FarmConfig config;  // the current level's record
  pm::Handle<TipsUI> tipsUINode;
  bool canShowTipsUI = true;
  bool isMax = false;
  PayStep pay;  // the pad's ramp: payNum, everyPay

  // --- operations
  // Makes the floating label and sets OutKind from farmKind (scene start).
  virtual void Init();
  // Loads the level record and activates the first canUseNum producers;
  // every farm kind then hands each producer its parameters (scene start and
  // after every level-up, so a level-up re-initialises every producer).
  virtual void SetState();
  // Per fixed step: the pad's marker and labels, and isMax.
  virtual void SetUIState();
  // Per frame: the floating label and the upgrade marker.
  void SetTipState();
  void PayStart() override;
  void PayEnd() override;
  // One ramped pay step into the next level (refused at the top level and
  // while the avatar may not pay).
  void Pay1() override;
  // The level-up bounce of the model, with the effect.
  void ScaleAni();
  // Raises or lowers the pad out of sight (camera moves, tutorial).
  virtual void SetUpUIState(bool isShow);

  // The record slot of this farm on the current map; null without a record.
  MapData* LevelState() const;
  int Level() const;
  // The highest level: 1 on the first map (never beyond the list), the
  // list's last level elsewhere.
  int MaxLevel() const;
  int Left() const override;
  // The pad is shown and the farm below its top level.
  bool TakesCoins() const override;
  // Producers on show that can be taken now, in list order; and how many.
  void ForEachReady(pm::FunctionRef<void(const FarmItem&)> visit) const;
  int ReadyCount() const;
  // In: where feed goes (fed farms); out: where goods are taken: the first
  // ready producer (walking into it takes it), or a pasture's milk tray.
  virtual HandOver Spots() const;

  void FixedUpdate() override { SetUIState(); }
  void Update() override { SetTipState(); }
  void Deserialize(pm::PrefabReader& r) override;

 protected:
  // The label term of farmKind ("" outside the kinds).
  const char* LabelTerm() const;
  // The price of the current level (its list entry's upPay).
  int LevelPrice() const;
  // Calls `give` with every producer (active or not) and its index.
  template <class F>
  void ForEachProducer(F&& give) {
    for (size_t i = 0; i < allGoods.size(); ++i)
      if (FarmItem* item = allGoods[i].get()) give(*item, i);
  }
  // The saved level as an index into the kind's list: a level beyond the
  // list (one that got shorter) reads as its last entry.
  int ConfigLevel() const;
};
