#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "core/Matter.h"
#include "floor/Machine.h"
#include "floor/Unlock.h"

// A prefab node for test maps.
inline nlohmann::json Child(const std::string& name, nlohmann::json comps = nlohmann::json::array(),
                            nlohmann::json children = nlohmann::json::array(), bool active = true) {
  nlohmann::json n = {{"name", name}, {"components", comps}, {"children", children}};
  if (!active) n["active"] = false;
  return n;
}

// A trigger volume of a station: a 2-unit box standing on the floor.
inline nlohmann::json VolumeNode(const std::string& name, const std::string& tag, nlohmann::json position,
                                 nlohmann::json children = nlohmann::json::array()) {
  nlohmann::json n = Child(
      name, {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}, {"center", {0, 1, 0}}}}, children);
  n["tag"] = tag;
  n["position"] = position;
  return n;
}

// A machine as a map holds one (wheat to big dumplings unless `fields` say
// otherwise), standing at `x` on the floor: input volume on its left, output
// volume on its right, the upgrade pad in front, two slots per stack, the
// upgrade marker with its labels, the model, the signs and the effects.
inline nlohmann::json MachineNode(const std::string& name, int dataIndex, float x,
                                  nlohmann::json fields = nlohmann::json::object(),
                                  nlohmann::json extra = nlohmann::json::array()) {
  nlohmann::json machine = {{"type", "Machine"},
                            {"dataIndex", dataIndex},
                            {"rawKind", "wheat"},
                            {"outKind", "bigDumpling"},
                            {"machineKind", "BigDumpling_Machine"},
                            {"rawPos", {"Raw/P0", "Raw/P1"}},
                            {"rawNode", "Raw"},
                            {"outPos", {"Out/P0", "Out/P1"}},
                            {"outNode", "Out"},
                            {"AIGoodPos", "In/AI"},
                            {"AIOutGoodPos", "OutVolume/AI"},
                            {"headIma", "Sign/Dish"},
                            {"rawHeadIma", "Sign/Raw"},
                            {"TipNode", "Up/Tip"},
                            {"allUI", "Up/UI"},
                            {"canUpNode", "Up/UI/CanUp"},
                            {"maxNode", "Up/UI/Max"},
                            {"payNumLab", "Up/UI/Price"},
                            {"levelNumLab", "Up/UI/Level"},
                            {"goodNumLab", "Raw/Count"},
                            {"eff", "Eff"},
                            {"meshNode", "Mesh"},
                            {"payCollider", "Up"},
                            {"canUpAni", "Up/Arrow"},
                            {"effNode", "Boost"},
                            {"inCollider", "In"},
                            {"outCollider", "OutVolume"}};
  machine.update(fields);
  auto text = [](const std::string& n) { return Child(n, {{{"type", "TextMesh"}}}); };
  auto sprite = [](const std::string& n) { return Child(n, {{{"type", "SpriteRenderer"}}}); };
  nlohmann::json children = {
      Child("Raw", nlohmann::json::array(), {Child("P0"), Child("P1"), text("Count")}),
      Child("Out", nlohmann::json::array(), {Child("P0"), Child("P1")}),
      VolumeNode("In", "Machine", {-2, 0, -1}, {Child("AI")}),
      VolumeNode("OutVolume", "MachineOut", {2, 0, -1}, {Child("AI")}),
      VolumeNode("Up", "MachineUp", {0, 0, -3},
                 {Child("Tip"), Child("Arrow"),
                  Child("UI", nlohmann::json::array(), {Child("CanUp"), Child("Max"), text("Price"), text("Level")})}),
      Child("Sign", nlohmann::json::array(), {sprite("Dish"), sprite("Raw")}),
      Child("Eff", {{{"type", "ParticleSystem"}}}),
      Child("Mesh"),
      Child("Boost", nlohmann::json::array(), nlohmann::json::array(), false)};
  for (auto& e : extra) children.push_back(e);
  nlohmann::json n = Child(name, {machine}, children);
  n["position"] = {x, 0, 20};
  return n;
}

// An unlock pad as a map holds one, with its marker, price and label anchor.
inline nlohmann::json PadNode(const std::string& name, const char* kind, int index, float x) {
  nlohmann::json n = VolumeNode(
      name, "Unlock", {x, 0, -20},
      {Child("Tip"), Child("UI", nlohmann::json::array(),
                           {Child("Price", {{{"type", "TextMesh"}}}), Child("Dish", {{{"type", "SpriteRenderer"}}})})});
  n["components"].push_back({{"type", "Unlock"},
                             {"kind", kind},
                             {"index", index},
                             {"TipNode", "Tip"},
                             {"allUI", "UI"},
                             {"payNumLab", "UI/Price"},
                             {"goodIma", "UI/Dish"}});
  return n;
}

// A map of stations: two machines and their pads, two desks, a VIP desk,
// a worker, a waiter and a chicken pen (doubles), each with its pad, a truck,
// a no-ads seller and a lucky wheel (doubles); plus the map's own spots.
// Stations stand away from the avatar's spawn point.
inline nlohmann::json StationsMap(int index) {
  auto machine = [](const std::string& n, int i) { return MachineNode(n, i, i == 0 ? 20.0f : 30.0f); };
  float padX = 0;
  auto pad = [&padX](const std::string& n, const char* kind, int i) { return PadNode(n, kind, i, padX += 5); };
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
           {Child("Spawn"),
            machine("M0", 0),
            machine("M1", 1),
            pad("M0Pad", "Machine", 0),
            pad("M1Pad", "Machine", 1),
            desk("D0", true),
            desk("D1", true),
            desk("VIP", false),
            pad("D0Pad", "Desk", 0),
            pad("D1Pad", "Desk", 1),
            staff("W0", "FakeWorker"),
            pad("W0Pad", "Worker", 0),
            staff("S0", "FakeWaiter"),
            pad("S0Pad", "Waiter", 0),
            Child("F0", {{{"type", "FakeChickenFarm"}}}),
            Child("Truck", {{{"type", "FakeTruck"}}}),
            Child("Seller", {{{"type", "FakeSeller"}}}),
            Child("Wheel", {{{"type", "FakeLuckRotate"}}}),
            Child("Up", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}}},
                  {Child("Tip"), Child("Marker")}),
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
