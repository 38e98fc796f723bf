#pragma once
// A small floor for the staff and the truck: the real truck, worker and
// waiter prefabs, real machines (StationsMap's builder) along z = 20, a wheat
// field, recording desks, the waste bin; the avatar spawns far away.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/SceneWorld.h"
#include "farms/FarmWorld.h"
#include "floor/Machine.h"
#include "floor/StationsMap.h"
#include "floor/Truck.h"
#include "floor/Waiter.h"
#include "floor/Worker.h"

namespace stafftest {

using nlohmann::json;

struct Floor {
  int machines = 1;                   // wheat to big dumplings unless rawKinds say otherwise
  std::vector<std::string> rawKinds;  // per machine
  std::vector<std::string> outKinds;  // per machine
  bool field = true;                  // a wheat field of three crops at (-15, 0)
  int desks = 0;                      // recording desks along z = -10
  bool shippedDesks = false;          // the shipped desk prefab instead
  bool truck = false;
  bool cows = false;  // a cow pasture fed with wheat at (-15, -15)
  // A pad's volume ("TruckUp") over the waste bin, made before or after the
  // bin's own: staff throwing goods away stand in both.
  enum class PadOverBin { none, before, after } padOverBin = PadOverBin::none;
};

inline json Build(const Floor& f) {
  json machines = json::array(), farms = json::array(), desks = json::array();
  json children = {Child("Spawn"),
                   // the waste bin, its standing point inside
                   VolumeNode("Bin", "Throw", {-10, 0, -10}, {Child("AI"), Child("Tip")})};
  children[0]["position"] = {0, 0, -35};
  if (f.padOverBin != Floor::PadOverBin::none) {
    json pad = VolumeNode("PadOverBin", "TruckUp", {-10, 0, -10});
    if (f.padOverBin == Floor::PadOverBin::before)
      children.insert(children.begin() + 1, pad);
    else
      children.push_back(pad);
  }
  for (int i = 0; i < f.machines; ++i) {
    json fields = json::object();
    if (i < static_cast<int>(f.rawKinds.size())) fields["rawKind"] = f.rawKinds[static_cast<size_t>(i)];
    if (i < static_cast<int>(f.outKinds.size())) fields["outKind"] = f.outKinds[static_cast<size_t>(i)];
    std::string name = "M" + std::to_string(i);
    children.push_back(MachineNode(name, std::min(i, 2), 8.0f * static_cast<float>(i), fields));
    machines.push_back(name);
  }
  if (f.field) {
    json field = farmtest::CropFarm(3);
    field["name"] = "Field";
    field["position"] = {-15, 0, 0};
    children.push_back(field);
    farms.push_back("Field");
  }
  if (f.cows) {
    json pasture = farmtest::CowFarm(1, 4, 3, static_cast<int>(farms.size()));
    pasture["name"] = "Pasture";
    pasture["position"] = {-15, 0, -15};
    children.push_back(pasture);
    farms.push_back("Pasture");
  }
  for (int i = 0; i < f.desks; ++i) {
    // The desk's own node holds its "Desk" volume, named with its index.
    std::string name = "D" + std::to_string(i), index = std::to_string(i);
    if (f.shippedDesks) {
      json d = {{"name", index}, {"prefab", "prefabs/floor/desk"}, {"position", {8.0 * i, 0, -10}}};
      children.push_back(Child(name, json::array(), {d}));
      desks.push_back(name + "/" + index);
      continue;
    }
    json d = VolumeNode(index, "Desk", {8.0 * i, 0, -10}, {Child("Eff", {{{"type", "ParticleSystem"}}}), Child("AI")});
    d["components"].push_back({{"type", "FakeDesk"}, {"eff", "Eff"}, {"AIPos", "AI"}});
    children.push_back(Child(name, json::array(), {d}));
    desks.push_back(name + "/" + index);
  }
  children.push_back({{"name", "Worker"}, {"prefab", "prefabs/characters/worker"}, {"position", {0, 0, 5}}});
  children.push_back({{"name", "Waiter"}, {"prefab", "prefabs/characters/waiter"}, {"position", {5, 0, 5}}});
  json map = {{"type", "Map"},
              {"mapIndex", 0},
              {"machines", machines},
              {"farms", farms},
              {"desks", desks},
              {"workers", {"Worker/Body"}},
              {"waiters", {"Waiter/Body"}},
              {"PlayerPos", "Spawn"},
              {"throwAIPos", "Bin/AI"},
              {"ThrowTipsNode", "Bin/Tip"},
              {"navMin", {-40, 0, -40}},
              {"navMax", {40, 0, 40}}};
  if (f.truck) {
    children.push_back({{"name", "Truck"}, {"prefab", "prefabs/floor/truck"}, {"position", {-20, 0, -20}}});
    map["truck"] = "Truck";
  }
  return {{"name", "StaffMap"}, {"components", {map}}, {"children", children}};
}

}  // namespace stafftest

class StaffWorld : public SceneWorld {
 protected:
  struct Hire {
    bool worker = true, waiter = true;
  };
  // Plays the floor as the first map with every machine open and listed in
  // the reveal sequence; `more` runs once the asset and record are loaded.
  void StartOn(const stafftest::Floor& f, Hire hire, const std::function<void()>& more = nullptr) {
    StartGame([&] {
      UseMap(0, stafftest::Build(f));
      auto& cfg = game().matter->allMap[0].unlockConfig.config;
      cfg.clear();
      for (int i = 0; i < 3; ++i) cfg.push_back({UnlockKind::Machine, i});
      for (int i = 0; i < 8; ++i) cfg.push_back({UnlockKind::Desk, i});
      MapLevelData& L = user().allMapLevelData[0];
      for (MapData* m : {&L.machine1, &L.machine2, &L.machine3}) m->isUnlock = true;
      for (size_t i = 0; i < L.desk.size(); ++i) L.desk[i] = true;
      L.worker.isUnlock = hire.worker;
      L.waiter.isUnlock = hire.waiter;
      user().Coin = 100000;
      if (more) more();
    });
    Run(0.1);  // the unlock display runs two frames in
  }

  Worker& worker() { return *map().workers[0]; }
  Waiter& waiter() { return *map().waiters[0]; }
  Machine& machine(size_t i) { return *map().machines.at(i); }
  Truck& truck() { return *map().truck; }
  FakeDesk& desk(size_t i) { return dynamic_cast<FakeDesk&>(*map().desks.at(i)); }

  // Puts `kinds` on a carrier's stack, laid out at once.
  void Carry(People& p, std::vector<AllGoodsKind> kinds) {
    for (AllGoodsKind k : kinds) {
      Goods* g = MakeGoods(k);
      g->node()->SetParent(p.takingGoodsNode.get(), false);
      p.takingGoods.push_back(pm::Handle<Goods>::From(g));
    }
    p.SetAllGoodPos();
  }
  std::vector<AllGoodsKind> Kinds(const People& p) {
    std::vector<AllGoodsKind> out;
    for (auto& g : p.takingGoods) out.push_back(g->kind);
    return out;
  }
  // Puts `n` items on the truck's unloaded stack.
  void StackOnTruck(int n) {
    for (int i = 0; i < n; ++i) truck().OutGoods.push_back(pm::Handle<Goods>::From(MakeGoods(truck().outKind)));
    truck().SetAllGoodPos();
  }
  // Fills a machine's input stack to its capacity.
  void Fill(Machine& m) {
    while (m.canGiveGood()) m.GiveGoods(MakeGoods(m.rawKind));
  }
  // Fills its output stack, so it stops cooking and its input stays as it is.
  void FillOutput(Machine& m) {
    while (static_cast<float>(m.outGoods.size()) < m.config.outGoodsMax)
      m.outGoods.push_back(pm::Handle<Goods>::From(MakeGoods(m.outKind)));
    m.SetAllGoodPos();
  }
  // Puts a party with `lines` (kind, count) at a desk, eating.
  void Order(Desk& d, std::vector<OrderData> lines) {
    d.nowDeal = std::make_shared<PartNPCData>();
    d.nowDeal->allOrder = std::move(lines);
    d.state = DeskState::eatting;
  }
  // At the top level a pad shows its max sign instead of the price and
  // takes no coin.
  void ExpectTopLevelPad(PayPad& pad, bool isMax, pm::Node* maxNode, pm::Node* canUpNode) {
    EXPECT_TRUE(isMax);
    EXPECT_TRUE(maxNode->activeSelf());
    EXPECT_FALSE(canUpNode->activeSelf());
    int coins = user().Coin;
    pad.PayStart();
    for (int i = 0; i < 5; ++i) pad.Pay1();
    EXPECT_EQ(user().Coin, coins);
  }
  // Moves a member of staff (its agent plans again from there).
  void Put(Staff& s, pm::Vector3 at) { s.node()->SetPosition(at); }
};
