#pragma once
#include <memory>
#include <span>
#include <vector>

#include "core/GameEnums.h"
#include "core/HandOver.h"
#include "core/OrderData.h"
#include "floor/DeskSitEatPos.h"
#include "floor/PartNPCData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class Node;
class ParticleSystem;
}  // namespace pm
class DeskHeadUI;
class PrefabRef;
class Goods;
class Map;
class NPC;

// A dining desk. It keeps a small queue of customer parties; the head of the
// queue walks to the seats, sits and orders dishes of the kinds the map's
// first three machines make while they are open. Carriers serve the dishes,
// the customers eat them one at a time, then leave; the bill is laid on the
// table as coins, and when the avatar collects them the bill is credited and
// the next party comes. The VIP desk seats one special customer every two
// minutes, who orders twice as much and pays three times the bill.
class Desk : public pm::Component {
 public:
  static constexpr int kQueueLength = 2;
  static constexpr float kVipWait = 120.0f;  // seconds between the VIP desk's customers
  static constexpr int kVipOrderLimit = 5;
  static constexpr int kVipFactor = 3;
  static constexpr float kSeatedWithin = 0.1f;
  static constexpr float kGoneWithin = 0.5f;
  static constexpr float kDishSpacing = 0.5f;
  static constexpr float kServedSpacing = 0.7f;
  static constexpr float kCoinSpacing = 0.2f;
  static constexpr float kCoinPickRadius = 1.6f;  // the avatar touches a coin from beside the table
  // Customers wait in the desk's line by the map's spawn point
  // (CustomerQueue); their small offsets are drawn over these ranges.
  static constexpr float kSpawnHalfWidth = 2.0f;
  static constexpr float kSpawnHalfDepth = 3.0f;
  static constexpr float kStepUpTime = 0.5f;  // a waiting party moving up its line

  // --- scene data
  std::vector<DeskSitEatPos> allSitEatPos;
  pm::Handle<pm::Node> FoodNode;       // dishes on the table and the bill's coins
  pm::Handle<pm::Node> UINode;         // the order bubble's anchor
  pm::Handle<pm::ParticleSystem> eff;  // played when the desk rises and when a bill is laid
  bool isVIPDesk = false;
  pm::Handle<pm::Node> AIPos;  // where waiters stand to serve the desk

  // --- run time
  DeskState state = DeskState::none;
  std::vector<std::shared_ptr<PartNPCData>> allOrder;  // the waiting parties
  std::shared_ptr<PartNPCData> nowDeal;                // the party being served, if any
  std::vector<pm::Handle<Goods>> allGood;              // served dishes not yet being eaten
  std::vector<pm::Handle<Goods>> allEattingGood;       // dishes being eaten
  pm::Handle<DeskHeadUI> headUI;
  std::vector<pm::Handle<NPC>> needKill;      // customers walking out
  std::vector<pm::Handle<pm::Node>> allCoin;  // the bill's coins lying on the table
  bool canAddNPC = false;                     // VIP desk: a customer may come now
  bool canSetAddNPC = true;                   // VIP desk: the waiting time may release one
  float AddNPCTimer = kVipWait;
  int eatIndex = 0;  // which customer gets the next dish; never reset

  // Makes waiting parties: the VIP desk one customer, an ordinary desk
  // parties until two wait.
  void SetOrder();
  // How many dishes a line may ask for, exclusive (the kind plays no part).
  int DealGoodMaxNeed(AllGoodsKind kind) const;
  // Takes a served dish (the desk takes the object over) and strikes it
  // off the first order line of its kind.
  virtual void GiveGoods(Goods* target);
  // Lays the dishes out: those being eaten at the bottom, then the waiting ones.
  void SetAllGoodPos();
  // Lays the bill on the table as `coinNum` coins.
  void AddCoin(int coinNum);
  // The avatar collects the bill: the coins burst and fly to it, and the bill
  // is credited once, when the first coin lands. Nothing without a party.
  virtual void TakeMoney();
  // Whether `coin` is one of the bill's coins lying on this desk.
  virtual bool CheckWhoCoin(pm::Node* coin);
  // What the party being served still waits for: its order lines, each a
  // dish kind and how many are still to come (empty without a seated party
  // and once everything is served). Every reader of an order asks here.
  std::span<const OrderData> Wanted() const;
  // Dishes of `kind` the party still waits for.
  int Wants(AllGoodsKind kind) const;
  // The bill lies on the table, to be collected.
  bool BillWaiting() const { return state == DeskState::takeMoney; }
  // In: where dishes are served; out: where the bill is collected (both AIPos).
  HandOver Spots() const;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  void VipTimer(float dt);
  void CallNextParty();
  void WalkToSeats();
  void PlaceOrder();
  void ServeAndEat();
  void FinishParty();
  // The bill is settled (collected, or nothing to collect): the desk is free.
  void Settle(int credit);
  void SendAway();
  void MakeHeadUI();
  void RefreshHeadUI();
  // A customer waiting at `place` of this desk's line.
  NPC* MakeCustomer(const PrefabRef& model, Map& map, const DeskSitEatPos& seat, int place);
  // A party whose first customer waits at `place` of this desk's line.
  std::shared_ptr<PartNPCData> MakeParty(int customers, bool vip, Map& map, int place);
  // This desk's line outside and how many lines there are: a line per desk,
  // in the order of the desks across the floor.
  void QueueLine(const Map& map, int& line, int& lines) const;
  // The seat lists of the scene data, paired once the references resolve.
  std::vector<pm::Handle<pm::Node>> sitPos_, eatPos_;
};
