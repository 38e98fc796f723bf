#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "core/Matter.h"

// A prefab node for test maps.
inline nlohmann::json Child(const std::string& name, nlohmann::json comps = nlohmann::json::array(),
                            nlohmann::json children = nlohmann::json::array(), bool active = true) {
  nlohmann::json n = {{"name", name}, {"components", comps}, {"children", children}};
  if (!active) n["active"] = false;
  return n;
}

// A map of station doubles: two machines, two desks, a VIP desk, a worker,
// a waiter and a chicken pen, each with its pad, a truck, a no-ads seller and
// a lucky wheel; plus the map's own spots.
inline nlohmann::json StationsMap(int index) {
  auto machine = [](const std::string& n) {
    return Child(n, {{{"type", "FakeMachine"}, {"TipNode", "Tip"}, {"allUI", "UI"}}}, {Child("Tip"), Child("UI")});
  };
  auto pad = [](const std::string& n, const char* kind, int i) {
    return Child(n, {{{"type", "FakeUnlock"}, {"kind", kind}, {"index", i}}});
  };
  auto desk = [](const std::string& n, bool active) {
    return Child(n, {{{"type", "FakeDesk"}, {"eff", "Eff"}}}, {Child("Eff", {{{"type", "ParticleSystem"}}})}, active);
  };
  auto staff = [](const std::string& n, const char* type) {
    return Child(n, {{{"type", type}, {"TipNode", "Tip"}, {"allUI", "UI"}}}, {Child("Tip"), Child("UI")});
  };
  nlohmann::json map = {{"type", "Map"},
              {"mapIndex", index},
              {"machines", {"M0", "M1"}},
              {"machinesUnlock", {"M0Pad", "M1Pad"}},
              {"desks", {"D0", "D1"}},
              {"desksUnlock", {"D0Pad", "D1Pad"}},
              {"VIPDesk", "VIP"},
              {"workers", {"W0"}},
              {"workersUnlock", {"W0Pad"}},
              {"waiters", {"S0"}},
              {"waitersUnlock", {"S0Pad"}},
              {"farms", {"F0"}},
              {"truck", "Truck"},
              {"noADSeller", "Seller"},
              {"luckRotate", "Wheel"},
              {"PlayerPos", "Spawn"},
              {"TipNode", "Up/Tip"},
              {"allUI", "Up/Marker"},
              {"payCollider", "Up"},
              {"allUINextLevel", "Next/Marker"},
              {"TipNodeNextLevel", "Next/Tip"},
              {"allNextLevelNode", "Next"},
              {"ThrowTipsNode", "Bin/Tip"},
              {"ThrowAllUI", "Bin/Marker"}};
  return {{"name", "StationsMap"},
          {"components", {map}},
          {"children",
           {Child("Spawn"), machine("M0"), machine("M1"), pad("M0Pad", "Machine", 0), pad("M1Pad", "Machine", 1),
            desk("D0", true), desk("D1", true), desk("VIP", false), pad("D0Pad", "Desk", 0), pad("D1Pad", "Desk", 1),
            staff("W0", "FakeWorker"), pad("W0Pad", "Worker", 0), staff("S0", "FakeWaiter"), pad("S0Pad", "Waiter", 0),
            Child("F0", {{{"type", "FakeChickenFarm"}}}), Child("Truck", {{{"type", "FakeTruck"}}}),
            Child("Seller", {{{"type", "FakeSeller"}}}), Child("Wheel", {{{"type", "FakeLuckRotate"}}}),
            Child("Up", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}}}, {Child("Tip"), Child("Marker")}),
            Child("Next", nlohmann::json::array(), {Child("Tip"), Child("Marker")}),
            Child("Bin", nlohmann::json::array(), {Child("Tip"), Child("Marker")})}}};
}


// Prices for every pad of StationsMap on map `index` (the shipped first map
// prices only some of them).
inline void PriceStationsMap(Matter& m, int index) {
  auto& u = m.allMap.at(static_cast<size_t>(index)).unlockData;
  u.allMachineUnlockPay = {10, 30, -1};
  u.workerUnlockPay = 20;
  u.waiterUnlockPay = 20;
}
