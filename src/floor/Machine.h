#pragma once
// Machine: a cooking machine of the map. Carriers put raw goods onto its
// input stack ("Machine" volume) and take dishes from its output stack
// ("MachineOut"); it cooks one item per period; the avatar pays into its
// upgrade pad ("MachineUp"), whose level selects the cooking time and the
// capacities from the configuration asset. Subclasses replace the cooking
// animation (DealGoods) with their own sequence.
// Needs: GameSet (record, asset), the scene controller's door (boost flag, avatar), Map.
#include <functional>
#include <vector>

#include "core/GameEnums.h"
#include "core/HandOver.h"
#include "core/MachineConfig.h"
#include "core/PayPad.h"
#include "core/PayStep.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace pm {
class Collider;
class Node;
class ParticleSystem;
class SpriteRenderer;
class TextMesh;
}  // namespace pm
class Goods;
class MapData;
class TipsUI;

class Machine : public pm::Component, public PayPad {
 public:
  static constexpr float kLayerStep = 0.5f;        // height between layers of a settled stack
  static constexpr float kArriveLayerStep = 0.7f;  // layers while a given item flies in
  static constexpr float kBoostFactor = 0.5f;      // share of dealTime while cooking is boosted
  static constexpr float kHiddenMarkerHeight = -10.0f;
  static constexpr float kCoinTime = 0.2f;
  static constexpr float kMeshScale = 0.79f;  // the model's resting scale, after the appear pop
  static constexpr float kPopTime = 0.2f;
  static constexpr int kFirstMapMaxLevel = 1;

  // --- scene data
  AllGoodsKind rawKind = AllGoodsKind::wheat;
  AllGoodsKind outKind = AllGoodsKind::bigDumpling;
  std::vector<pm::Handle<pm::Node>> rawPos;  // input slots (x and z used)
  pm::Handle<pm::Node> rawNode;              // parent of raw items; its height is the stack's base
  std::vector<pm::Handle<pm::Node>> outPos;
  pm::Handle<pm::Node> outNode;
  int dataIndex = 0;  // 0 machine1, 1 machine2, 2 machine3 of the map's record; the position in Map.machines
  AllMachineKind machineKind = AllMachineKind::BigDumpling_Machine;
  pm::Handle<pm::Node> AIGoodPos, AIOutGoodPos;  // where staff deliver raw goods and pick dishes up
  pm::Handle<pm::SpriteRenderer> headIma, rawHeadIma;
  pm::Handle<pm::Node> TipNode;  // anchor of the upgrade label, target of the coins paid in
  pm::Handle<pm::Node> allUI;    // the upgrade pad's marker
  pm::Handle<pm::Node> canUpNode, maxNode;
  pm::Handle<pm::TextMesh> payNumLab, levelNumLab, goodNumLab;
  pm::Handle<pm::ParticleSystem> eff;
  pm::Handle<pm::Node> meshNode;
  pm::Handle<pm::Collider> payCollider;
  pm::Handle<pm::Node> canUpAni;
  pm::Handle<pm::Node> effNode;  // shown while cooking is boosted
  // The input and output volumes; the machine names them (and payCollider)
  // with its dataIndex, which is how carriers find it.
  pm::Handle<pm::Collider> inCollider, outCollider;

  // --- run time
  MachineConfig config;
  std::vector<pm::Handle<Goods>> rawGoods;  // bottom first; the last is cooked next
  std::vector<pm::Handle<Goods>> outGoods;  // bottom first; the last is taken next
  int dealing = 0;                          // items between the input stack and the output stack
  float otherAniTime = 0;                   // fixed part of the cooking period
  float timer = 0;                          // until the next cooking attempt
  pm::Handle<TipsUI> tipsUINode;
  bool canShowTipsUI = true;
  bool isMax = false;
  PayStep pay;  // payNum, everyPay

  // --- operations
  // Sets otherAniTime (scene start); a plain machine keeps 0.
  virtual void Init() {}
  // Cooks `target` (the top raw item) into one dish: a chain of tweens and
  // delays that takes the item off the input stack and, at its end, puts the
  // dish on the output stack (Land).
  virtual void DealGoods(Goods* target);

  // Applies the saved level: configuration, cooking timer, the signs' icons.
  void SetState();
  // The appear pop of the model, with its effect.
  void ScaleAni();
  // Shows or hides the upgrade marker and label.
  void SetUpUIState(bool isShow);
  // Room for another raw item now.
  bool canGiveGood() const;
  // Takes over a raw item of rawKind (the carrier checked canGiveGood): it
  // flies onto the input stack.
  void GiveGoods(Goods* target);
  bool canTakeGood() const { return !outGoods.empty(); }
  // Raw items waiting, items cooking, dishes ready, and the input stack's room.
  int RawCount() const { return static_cast<int>(rawGoods.size()); }
  int Cooking() const { return dealing; }
  int DishCount() const { return static_cast<int>(outGoods.size()); }
  int RawCapacity() const { return static_cast<int>(config.goodsMax); }
  // In: the raw goods' standing point (AIGoodPos); out: the dishes' (AIOutGoodPos).
  HandOver Spots() const;
  // Removes and returns the top dish; null when there is none. The caller
  // re-parents and moves it.
  Goods* TakeOne();
  void PayStart() override;
  void PayEnd() override;
  // One ramped pay step into the next level.
  void Pay1() override;
  // Per fixed step: the pad's labels and markers.
  void SetUIState();
  // Per frame: the upgrade label.
  void SetTipState();
  // Lays both stacks out at their settled places.
  void SetAllGoodPos();

  // The saved record of this machine; null when dataIndex names none.
  MapData* Record() const;
  // The highest level this machine may reach on the current map.
  int MaxLevel() const;
  int Left() const override;
  // The upgrade pad is shown and the machine below its top level.
  bool TakesCoins() const override;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Update() override;
  void Deserialize(pm::PrefabReader& r) override;

 protected:
  // The start of every sequence: the item leaves the input stack.
  void StartItem(Goods* raw);
  // A new dish of outKind under outNode at world `at`; null (logged) when
  // the catalogue has no model for it.
  Goods* MakeDish(const pm::Vector3& at);
  // The dish jumps to the slot it will take on the output stack and lands
  // there; `withNodeHeight` adds outNode's height to the slot.
  void FlyToSlot(Goods* dish, float height, float duration, bool withNodeHeight = false);
  // The end of every sequence: the dish is on the output stack.
  void Land(Goods* dish);
  // Destroys the raw item object.
  static void Consume(pm::Node* raw);
  // Runs `fn` `seconds` later while this machine lives.
  void After(float seconds, std::function<void()> fn);

 private:
  void Cook(float dt);
  void NameVolumes();
  // Where stack item `i` settles: slot i mod n, layer i / n.
  static pm::Vector3 SlotPosition(const std::vector<pm::Handle<pm::Node>>& slots, const pm::Node* base, size_t i,
                                  float layerStep, bool withBaseHeight = true);
  static void Layout(std::vector<pm::Handle<Goods>>& stack, const std::vector<pm::Handle<pm::Node>>& slots,
                     const pm::Node* base);
  const std::vector<MachineConfig>* Levels() const;
  // What the labels show now, so an unchanged step rebuilds no text.
  struct Shown {
    int level = -1, left = -1, raw = -1;
    float goodsMax = -1;
    bool max = false;
  } shown_;
  bool levelWarned_ = false;
};
