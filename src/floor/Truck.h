#pragma once
// Truck: the map's supply truck. On an endless loop it drives in loaded,
// opens its back, unloads items one at a time onto a stack beside it (never
// above the level's goodOutMax), closes and drives away with whatever is left,
// then comes back with a fresh load. Carriers take from the stack ("Truck");
// the avatar upgrades it on its pad ("TruckUp"), which changes speed, load,
// stack height and look, and restarts the trip (the stack stays).
// Needs: GameSet (record, asset), the scene controller's door (avatar, labels), aniState.
#include <functional>
#include <vector>

#include "core/GameEnums.h"
#include "core/HandOver.h"
#include "core/PayPad.h"
#include "core/PayStep.h"
#include "core/TransformList.h"
#include "core/TruckConfig.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace pm {
class Collider;
class Node;
class TextMesh;
}  // namespace pm
class aniState;
class Goods;
class MapData;
class TipsUI;

class Truck : public pm::Component, public PayPad {
 public:
  static constexpr float kLayerHeight = 0.6f;  // between layers of the unloaded stack
  static constexpr float kJumpHeight = 1.0f;
  static constexpr float kJumpTime = 0.5f;
  static constexpr float kLabelDistance = 6.0f;  // the label shrinks to nothing over this distance
  static constexpr const char* kOpenClip = "Lorry_open";
  static constexpr const char* kCloseClip = "Lorry_close";

  // Where the truck is in its loop.
  enum class Phase { loading, drivingIn, opening, unloading, closing, drivingOut };

  // --- scene data
  pm::Handle<pm::Node> carNode;  // the vehicle that drives
  pm::Handle<aniState> carAni;   // plays the door clips; their end event calls back
  pm::Handle<pm::Node> carStartPos, carEndPos;
  std::vector<TransformList> allSkin;             // per level, the model nodes of its look
  std::vector<pm::Handle<pm::Node>> allGoodsPos;  // load slots on the truck
  pm::Handle<pm::Node> GoodsNode;
  std::vector<pm::Handle<pm::Node>> allOutGoodsPos;  // slots of the unloaded stack
  pm::Handle<pm::Node> OutGoodsNode;
  pm::Handle<pm::Node> AIPos;  // where workers stand to take from the stack
  AllGoodsKind outKind = AllGoodsKind::wheat;
  pm::Handle<pm::Node> TipNode;  // label anchor, target of paid coins
  pm::Handle<pm::Node> allUI;    // the upgrade pad's marker
  pm::Handle<pm::Node> canUpNode, maxNode;
  pm::Handle<pm::TextMesh> payNumLab, levelNumLab;
  pm::Handle<pm::Collider> payCollider;  // "TruckUp"

  // --- run time
  TruckConfig config;
  std::vector<pm::Handle<::Goods>> Goods;     // the load still on the truck
  std::vector<pm::Handle<::Goods>> OutGoods;  // the unloaded stack, bottom first
  pm::Handle<TipsUI> tipsUINode;
  bool isMax = false;
  PayStep pay;  // payNum, everyPay
  Phase phase = Phase::loading;

  // Applies the saved level (configuration and look) and starts a new trip
  // from carStartPos; the unloaded stack stays. Scene start and level-ups.
  virtual void SetState();
  // One trip: load at the start, drive in, open, unload, close, drive out,
  // then the next trip. Any running trip is dropped first.
  void CarMove();
  // Unloads the top item of the load onto the stack, then the next, while the
  // stack is below goodOutMax; then `call`.
  void DealGoods(std::function<void()> call);
  // The top item of the stack, taken off it; null when the stack is empty.
  virtual ::Goods* TakeOne();
  // Lays the stack out: item i in slot i mod k, 0.6 up per full layer.
  void SetAllGoodPos();
  void PayStart() override;
  void PayEnd() override;
  // One ramped pay step into the next level.
  void Pay1() override;
  // Per fixed step: the pad's marker and labels, and isMax.
  void SetUIState();
  // Per frame: the upgrade label over TipNode.
  void SetTipState();

  // The truck's saved record on the current map; null without one.
  MapData* Record() const;
  int Left() const override;
  // The upgrade pad is shown and the truck below its top level.
  bool TakesCoins() const override;
  // Items unloaded and waiting on the stack.
  int StackCount() const { return static_cast<int>(OutGoods.size()); }
  // Out: where carriers take from the stack (AIPos; none without it).
  HandOver Spots() const;
  // Where stack item `i` lies in the world.
  pm::Vector3 StackPoint(size_t i) const;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override { SetUIState(); }
  void Update() override { SetTipState(); }
  void Deserialize(pm::PrefabReader& r) override;

 private:
  void ClearLoad();
  void Load();
  void DriveTo(const pm::Node* to, std::function<void()> then);
  void PlayClip(const char* clip, std::function<void()> then);
  void Unloaded();
  void Closed();
  const TruckConfig* LevelConfig(int level) const;
  struct Shown {
    int level = -1, left = -1;
    bool max = false;
  } shown_;
  std::vector<std::vector<pm::Handle<pm::Node>>> skinNodes_;  // allSkin as the content lists it
};
