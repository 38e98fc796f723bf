#pragma once
// Stand-ins for the stations the map and the carriers talk to: they record
// what was asked of them and hand out what a test gives them. Machines and
// unlock pads are the real ones (StationsMap builds them).
#include <deque>
#include <string>
#include <vector>

#include "core/Goods.h"
#include "farms/FarmForChicken.h"
#include "farms/FarmForCow.h"
#include "farms/FarmItem.h"
#include "floor/Desk.h"
#include "floor/GiveCoin.h"
#include "floor/LuckRotate.h"
#include "floor/NoADSeller.h"
#include "floor/Truck.h"
#include "floor/Waiter.h"
#include "floor/Worker.h"
#include "meta/TeachManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/render/ParticleSystem.h"

// The pay pad calls every station double counts.
struct PadCalls {
  // These count calls, not coins: the overrides that raise them move no money.
  int starts = 0, ends = 0, pays = 0;
};

// What a source double hands out next; null when it has nothing.
inline Goods* PopFront(std::deque<Goods*>& items) {
  // Calling front() on an empty deque is undefined, so this check must come first. Goods leave in
  // the order the test added them.
  if (items.empty()) return nullptr;
  Goods* g = items.front();
  items.pop_front();
  return g;
}

// A station double whose pad only counts what the avatar does on it.
template <class Base>
class CountsPad : public Base {
 public:
  // Base has to declare the three pad methods as virtual, or the overrides do not compile. None of
  // them calls Base, so its payment code does not run.
  PadCalls pad;
  void PayStart() override { ++pad.starts; }
  void PayEnd() override { ++pad.ends; }
  void Pay1() override { ++pad.pays; }
};

// Records hand-overs and collections; it forms no parties of its own.
class FakeDesk : public Desk {
 public:
  std::vector<Goods*> served;
  int takeMoneys = 0;
  // Filled by the test; CheckWhoCoin claims exactly these nodes, compared by pointer.
  std::vector<pm::Node*> coinsOfMine;
  // A served line is taken off the order once it has all it wanted.
  void GiveGoods(Goods* item) override {
    // Recorded before the order is looked at, so goods handed over with no party seated are listed
    // too.
    served.push_back(item);
    if (!nowDeal) return;
    auto& lines = nowDeal->allOrder;
    // Only the first line of the matching kind is reduced: a line wanting 2 drops to 1, and the
    // next item removes it. Returning right after the erase matters, because the erase shifts the
    // lines behind it.
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].kind == item->kind) {
        if (--lines[i].num <= 0) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }
  void TakeMoney() override { ++takeMoneys; }
  bool CheckWhoCoin(pm::Node* coin) override {
    for (auto* c : coinsOfMine)
      if (c == coin) return true;
    return false;
  }
  // Empty, so the desk's own start-up and stepping do not run and nowDeal is whatever the test
  // sets.
  void Start() override {}
  void FixedUpdate() override {}
};

class FakeTruck : public CountsPad<Truck> {
 public:
  int setStates = 0;
  // The leading :: picks the global Goods type, whatever that name means inside Truck.
  std::deque<::Goods*> out;
  void SetState() override { ++setStates; }
  ::Goods* TakeOne() override { return PopFront(out); }
  void Start() override {}
  void FixedUpdate() override {}
  void Update() override {}
};

// Any fed farm: the chicken pen double stands for all three.
class FakeChickenFarm : public CountsPad<FarmForChicken> {
 public:
  std::vector<std::string> calls;  // Init / SetState order
  std::vector<bool> upUI, canGive;
  bool accepts = true;
  FakeChickenFarm() { RawKind = AllGoodsKind::Orange; }
  std::vector<Goods*> given;
  void Init() override { calls.push_back("Init"); }
  void SetState() override { calls.push_back("SetState"); }
  void SetUpUIState(bool isShow) override { upUI.push_back(isShow); }
  bool canGiveGood() const override { return accepts; }
  void GiveGoods(Goods* item) override { given.push_back(item); }
  void SetCanGive(bool isShow) override { canGive.push_back(isShow); }
};

class FakeCowFarm : public FarmForCow {
 public:
  std::deque<Goods*> milk;
  std::vector<Goods*> given;
  void Init() override {}
  void SetState() override {}
  void PayStart() override {}
  void PayEnd() override {}
  void Pay1() override {}
  void SetUpUIState(bool) override {}
  bool canGiveGood() const override { return true; }
  void GiveGoods(Goods* item) override { given.push_back(item); }
  Goods* TakeOne() override { return PopFront(milk); }
};

class FakeFarmItem : public FarmItem {
 public:
  // Gives its item once: TakeOne clears both this and isReady, so a test sets them again for
  // another harvest. Calls that find nothing return null but still add to takes.
  Goods* ripe = nullptr;
  int takes = 0;
  Goods* TakeOne() override {
    ++takes;
    Goods* g = ripe;
    ripe = nullptr;
    isReady = false;
    return g;
  }
};

class FakeGiveCoin : public GiveCoin {
 public:
  // -1 means SetState was not called, which keeps it apart from a call with 0 coins.
  int coins = -1, takeMoneys = 0;
  void SetState(int c) override { coins = c; }
  void TakeMoney() override { ++takeMoneys; }
};

// Shared by worker and waiter: records marker switches and pad calls, and does not walk or work by
// itself.
template <class Base>
class FakeStaff : public CountsPad<Base> {
 public:
  std::vector<bool> upUI;
  void SetUpUIState(bool isShow) override { upUI.push_back(isShow); }
  void Start() override {}
  void FixedUpdate() override {}
  void Update() override {}
  // Goes straight to People and skips the reading done by Base, so a layout need not supply the
  // fields of a real worker or waiter. The two marker nodes are then read here, since the unlock
  // display switches them. The this-> is needed because the members come from a template base.
  void Deserialize(pm::PrefabReader& r) override {
    People::Deserialize(r);
    r.NodeRef("TipNode", this->TipNode);
    r.NodeRef("allUI", this->allUI);
  }
};
using FakeWorker = FakeStaff<Worker>;
using FakeWaiter = FakeStaff<Waiter>;

// Counts the requests and shows no teaching. It is not registered below, so a layout cannot name
// it through that function.
class FakeTeachManager : public TeachManager {
 public:
  int checks = 0, freeCoins = 0, buyable = 0, throws = 0;
  void CheckTeachState() override { ++checks; }
  void TakeFreeCoin() override { ++freeCoins; }
  void BuyableTeach(Map&) override { ++buyable; }
  void CheckThrow(Map&) override { ++throws; }
};

class FakeSeller : public NoADSeller {
 public:
  int opens = 0, closes = 0;
  void OpenTalkUI() override { ++opens; }
  void CloseTalkUI() override { ++closes; }
  void FixedUpdate() override {}  // no tune, no hold on the dance
};

class FakeLuckRotate : public LuckRotate {
 public:
  int shows = 0;
  void ShowUI() override { ++shows; }
  void HideUI() override {}
  bool StartRotate() override { return false; }
  bool IsTurning() const override { return false; }
};

// Each string must match the "type" used in the layouts, such as "FakeDesk" in StationsMap; a new
// double needs its line here before a layout can hold it.
inline void RegisterStationDoubles() {
  pm::ComponentRegistry::Register<FakeDesk>("FakeDesk");
  pm::ComponentRegistry::Register<FakeTruck>("FakeTruck");
  pm::ComponentRegistry::Register<FakeChickenFarm>("FakeChickenFarm");
  pm::ComponentRegistry::Register<FakeCowFarm>("FakeCowFarm");
  pm::ComponentRegistry::Register<FakeFarmItem>("FakeFarmItem");
  pm::ComponentRegistry::Register<FakeGiveCoin>("FakeGiveCoin");
  pm::ComponentRegistry::Register<FakeWorker>("FakeWorker");
  pm::ComponentRegistry::Register<FakeWaiter>("FakeWaiter");
  pm::ComponentRegistry::Register<FakeSeller>("FakeSeller");
  pm::ComponentRegistry::Register<FakeLuckRotate>("FakeLuckRotate");
}
