#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/SceneWorld.h"
#include "floor/Desk.h"
#include "floor/DeskHeadUI.h"
#include "floor/GiveCoin.h"
#include "floor/NPC.h"
#include "floor/StationsMap.h"
#include "platform/physics/Collider.h"

// A small floor with the real desk and VIP desk, three machines out of the
// way (big dumplings, fried chicken, juice: what the guests may order) and
// the shipped customers: the spawn point is a few steps from the desk.
inline nlohmann::json DeskMap() {
  auto machine = [](const std::string& n, int i, const char* out) {
    return MachineNode(n, i, -30.0f + 10.0f * static_cast<float>(i), {{"outKind", out}});
  };
  auto at = [](nlohmann::json n, float x, float z) {
    n["position"] = {x, 0, z};
    return n;
  };
  nlohmann::json desk = {{"name", "0"}, {"prefab", "prefabs/floor/desk"}};
  nlohmann::json vip = {{"name", "-1"}, {"prefab", "prefabs/floor/VIPDesk"}, {"active", false}};
  nlohmann::json map = {{"type", "Map"},
                        {"mapIndex", 0},
                        {"machines", {"M0", "M1", "M2"}},
                        {"desks", {"0"}},
                        {"VIPDesk", "-1"},
                        {"NPCNode", "Spawn"},
                        {"KillNode", "Exit"},
                        {"PlayerPos", "PlayerPos"},
                        {"navMin", {-12, 0, -12}},
                        {"navMax", {12, 0, 12}}};
  return {{"name", "DeskMap"},
          {"components", {map}},
          {"children",
           {at(Child("PlayerPos"), 0, 8), machine("M0", 0, "bigDumpling"), machine("M1", 1, "KFC"),
            machine("M2", 2, "Juice"), at(desk, 0, 0), at(vip, -7, -6), at(Child("Spawn"), 6, -3),
            at(Child("Exit"), 9, -9)}}};
}

// The game scene on DeskMap, the first map's record, desk 0 open.
class DeskWorld : public SceneWorld {
 protected:
  struct Setup {
    std::vector<bool> machinesOpen = {true};
    bool teach8 = false;
    int maxNpc = 3;
  };
  void Start(const Setup& s) { Start(s, nullptr); }
  void Start(const Setup& s, const std::function<void()>& more) {
    StartGame([&] {
      UseMap(0, DeskMap());
      auto& m = game().matter->allMap[0];
      m.unlockConfig.config = {{UnlockKind::Desk, 0}};
      m.MaxNPC = s.maxNpc;
      MapLevelData& L = user().allMapLevelData[0];
      MapData* records[] = {&L.machine1, &L.machine2, &L.machine3};
      for (size_t i = 0; i < s.machinesOpen.size(); ++i) records[i]->isUnlock = s.machinesOpen[i];
      L.desk[0] = true;
      user().teachData.Teach_8 = s.teach8;
      if (more) more();
    });
  }

  Desk& desk() { return *map().desks[0]; }
  Desk& vip() { return *map().VIPDesk; }
  pm::Collider* DeskVolume(Desk& d) { return d.node()->GetComponent<pm::Collider>(); }
  std::vector<NPC*> Customers(const PartNPCData& p) {
    std::vector<NPC*> out;
    for (auto& h : p.allNPC) out.push_back(h.get());
    return out;
  }

  // The desk calls its next party and the party takes its seats at once
  // (put there instead of walking); the order is placed on the next step.
  void SeatParty(Desk& d) {
    ASSERT_TRUE(StepUntil([&] { return d.nowDeal != nullptr; }, 2));
    for (auto& h : d.nowDeal->allNPC) h->node()->SetPosition(h->posData.SitPos->position());
    ASSERT_TRUE(StepUntil([&] { return d.state == DeskState::eatting; }, 1));
  }
  // Serves every dish still ordered, straight to the desk.
  void ServeAll(Desk& d) {
    while (d.nowDeal && !d.nowDeal->allOrder.empty()) d.GiveGoods(MakeGoods(d.nowDeal->allOrder.front().kind));
  }
  // Serves the party and lets it eat until the bill lies on the table.
  void EatUp(Desk& d) {
    ServeAll(d);
    ASSERT_TRUE(StepUntil([&] { return d.state == DeskState::takeMoney; }, 60));
  }
  int SellNum(AllGoodsKind k) { return game().matter->CheckGood(k)->sellNum; }
};
