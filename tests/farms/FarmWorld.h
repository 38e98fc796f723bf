#pragma once
// Small farms for the tests: each builder gives the JSON of one farm at the
// origin with just the nodes its rules need, and FarmMap puts farms on a
// map whose avatar spawns far away from them.
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/SceneWorld.h"
#include "farms/FarmForAutoChicken.h"
#include "farms/FarmForChicken.h"
#include "farms/FarmForCow.h"
#include "farms/FarmForFish.h"
#include "farms/FarmForWheat.h"
#include "farms/FarmItemForAutoChicken.h"
#include "farms/FarmItemForChicken.h"
#include "farms/FarmItemForCow.h"
#include "farms/FarmItemForFish.h"
#include "farms/FarmItemForWheat.h"
#include "platform/physics/CharacterController.h"

namespace farmtest {

using nlohmann::json;

inline json N(const std::string& name, json comps = json::array(), json children = json::array(),
              json extra = json::object()) {
  json n = {{"name", name}, {"components", comps}, {"children", children}};
  n.update(extra);
  return n;
}

inline json Trigger(json size = {1, 2, 1}) {
  return {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", size}, {"center", {0, 1, 0}}};
}

// The upgrade pad: its trigger named with the farm's index, the marker with
// both contents and both labels, the label anchor.
inline json Pad(int index) {
  json text = {{"type", "TextMesh"}, {"text", ""}};
  return N(std::to_string(index), {Trigger({2.6, 2, 2.6})},
           {N("Marker", json::array(),
              {N("CanUp"), N("Max", json::array(), json::array(), {{"active", false}}), N("Price", {text}),
               N("Level", {text})}),
            N("UpArrow"), N("Tip", json::array(), json::array(), {{"position", {0, 1.8, 0}}})},
           {{"tag", "FarmUp"}, {"position", {0, 0, -6}}});
}

// The fields every farm reads from its pad and model.
inline json PadRefs(int index) {
  std::string p = std::to_string(index);
  return {{"TipNode", p + "/Tip"},
          {"allUI", p + "/Marker"},
          {"canUpNode", p + "/Marker/CanUp"},
          {"maxNode", p + "/Marker/Max"},
          {"payNumLab", p + "/Marker/Price"},
          {"levelNumLab", p + "/Marker/Level"},
          {"canUpAni", p + "/UpArrow"},
          {"payCollider", p},
          {"eff", "Eff"},
          {"meshNode", "Mesh"}};
}

inline json Common(int index) { return json::array({Pad(index), N("Eff", {{{"type", "ParticleSystem"}}}), N("Mesh")}); }

inline json Names(const std::string& prefix, int n) {
  json out = json::array();
  for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

inline json At(double x, double z) { return {{"position", {x, 0, z}}}; }

// A field of `crops` crops one unit apart along x.
inline json CropFarm(int crops, const char* kind = "Wheat_Farm", int index = 0, int dataIndex = 0) {
  json comp = {
      {"type", "FarmForWheat"}, {"farmKind", kind}, {"dataIndex", dataIndex}, {"allGoods", Names("Crops/P", crops)}};
  comp.update(PadRefs(index));
  json list = json::array();
  for (int i = 0; i < crops; ++i)
    list.push_back(N("P" + std::to_string(i), {{{"type", "FarmItemForWheat"}}, Trigger({0.8, 1.4, 0.8})}, json::array(),
                     {{"tag", "Farm"}, {"position", {i, 0, 0}}}));
  json children = Common(index);
  children.push_back(N("Crops", json::array(), list));
  return N("Field", {comp}, children);
}

// A feed tray at (x, z) with `slots` slots along x and its carrier volume in front.
inline json Tray(const char* tag, int index, int slots, double x, double z) {
  json s = json::array();
  for (int i = 0; i < slots; ++i) s.push_back(N("S" + std::to_string(i), json::array(), json::array(), At(i * 0.5, 0)));
  return N("Tray", json::array(),
           {N("Top", json::array(), json::array(), {{"position", {0, 0.4, 0}}}), N("Slots", json::array(), s),
            N(std::to_string(index), {Trigger({2, 2, 2})}, json::array(), {{"tag", tag}, {"position", {0, 0, -2}}}),
            N("AIGoodPos", json::array(), json::array(), At(0, -2)), N("Icon", {{{"type", "SpriteRenderer"}}}),
            N("Count", {{{"type", "TextMesh"}}})},
           At(x, z));
}

inline json FedRefs(int slots) {
  json rawPos = json::array();
  for (int i = 0; i < slots; ++i) rawPos.push_back("Tray/Slots/S" + std::to_string(i));
  return {{"rawNode", "Tray/Top"},
          {"rawPos", rawPos},
          {"AIGoodPos", "Tray/AIGoodPos"},
          {"rawHeadIma", "Tray/Icon"},
          {"goodNumLab", "Tray/Count"}};
}

inline json Controller(double radius = 0.3) {
  return {{"type", "CharacterController"}, {"radius", radius}, {"height", 0.9}, {"center", {0, 0.45, 0}}};
}

// An animated model with the chicken's parameters (no clips needed).
inline json Model(const std::string& name, bool active) {
  json controller = {{"parameters", {{"Speed", "float"}, {"Eat", "bool"}, {"Honk", "trigger"}}},
                     {"defaultState", "Idle"},
                     {"states", {{{"name", "Idle"}}}}};
  return N(name, {{{"type", "Animator"}, {"controller", controller}}}, json::array(), {{"active", active}});
}

// A chicken pen 10 x 10 around the origin, without walls: chickens start
// along +x, their eating spots along -z, the tray at (-3, 0).
inline json ChickenFarm(int chickens, int slots = 4, bool freeRange = false, int index = 0) {
  const char* item = freeRange ? "FarmItemForAutoChicken" : "FarmItemForChicken";
  json comp = {{"type", freeRange ? "FarmForAutoChicken" : "FarmForChicken"},
               {"farmKind", "Chicken_Farm"},
               {"dataIndex", 0},
               {"allGoods", Names("Chickens/C", chickens)}};
  comp.update(PadRefs(index));
  if (!freeRange) {
    comp["RawKind"] = "Orange";
    comp["allEatPos"] = Names("EatPos/E", chickens);
    comp["allNeedHideNode"] = "Tray/Icon";
    comp.update(FedRefs(slots));
  }
  json list = json::array(), spots = json::array();
  for (int i = 0; i < chickens; ++i) {
    list.push_back(N("C" + std::to_string(i),
                     {Controller(),
                      {{"type", "SphereCollider"}, {"radius", 0.7}, {"center", {0, 0.5, 0}}, {"isTrigger", true}},
                      {{"type", "AudioSource"}},
                      {{"type", item},
                       {"controller", "."},
                       {"BigChickenAni", "Big"},
                       {"SmallChickenAni", "Small"},
                       {"audioSource", "."},
                       {"eff", "../../Feathers"}}},
                     {Model("Big", false), Model("Small", true)},
                     {{"tag", "Farm"}, {"position", {2 + 1.2 * i, 0, 2}}}));
    spots.push_back(N("E" + std::to_string(i), json::array(), json::array(), At(1.2 * i, -2)));
  }
  json children = Common(index);
  children.push_back(N("Chickens", json::array(), list));
  children.push_back(N("EatPos", json::array(), spots));
  children.push_back(N("Pen",
                       {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {10, 2, 10}}, {"center", {0, 1, 0}}}},
                       json::array(), {{"tag", "ChickenCanMove"}}));
  children.push_back(N("Feathers", {{{"type", "ParticleSystem"}}}));
  if (!freeRange) children.push_back(Tray("FarmRaw_Chicken", index, slots, -3, 0));
  return N(freeRange ? "Run" : "Pen", {comp}, children);
}

// A pond 10 x 10 around the origin: fish come back at spots along -z.
inline json FishFarm(int fish, int index = 0) {
  json comp = {{"type", "FarmForFish"},
               {"farmKind", "FishFarm"},
               {"dataIndex", 0},
               {"RawKind", "wheat"},
               {"allGoods", Names("Fish/F", fish)},
               {"allEatPos", Names("EatPos/E", fish)}};
  comp.update(PadRefs(index));
  comp.update(FedRefs(4));
  json list = json::array(), spots = json::array();
  for (int i = 0; i < fish; ++i) {
    list.push_back(N("F" + std::to_string(i),
                     {Controller(0.25),
                      {{"type", "SphereCollider"}, {"radius", 0.7}, {"isTrigger", true}},
                      {{"type", "FarmItemForFish"}, {"controller", "."}}},
                     json::array(), {{"tag", "Farm"}, {"position", {1.2 * i, 0, -2}}}));
    spots.push_back(N("E" + std::to_string(i), json::array(), json::array(), At(1.2 * i, -2)));
  }
  json children = Common(index);
  children.push_back(N("Fish", json::array(), list));
  children.push_back(N("EatPos", json::array(), spots));
  children.push_back(N("Pond",
                       {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {10, 2, 10}}, {"center", {0, 1, 0}}}},
                       json::array(), {{"tag", "ChickenCanMove"}}));
  children.push_back(Tray("FarmRaw_Fish", index, 4, -3, 0));
  return N("Pond", {comp}, children);
}

// A pasture: cows along +x, a tray of `slots` slots, a milk tray of `milkSlots` slots.
inline json CowFarm(int cows, int slots = 4, int milkSlots = 3, int index = 0) {
  json comp = {{"type", "FarmForCow"},
               {"farmKind", "CowFarm"},
               {"dataIndex", 0},
               {"RawKind", "wheat"},
               {"allGoods", Names("Cows/W", cows)},
               {"outPos", Names("Milk/Slots/S", milkSlots)},
               {"outNode", "Milk"},
               {"AIOutGoodPos", "Milk/AIOutGoodPos"},
               {"MilkStartPos", "Start"}};
  comp.update(PadRefs(index));
  comp.update(FedRefs(slots));
  json list = json::array(), milk = json::array();
  for (int i = 0; i < cows; ++i)
    list.push_back(
        N("W" + std::to_string(i),
          {Trigger(),
           {{"type", "FarmItemForCow"}, {"ani", "."}},
           {{"type", "Animator"},
            {"controller",
             {{"parameters", {{"Eat", "bool"}}}, {"defaultState", "Idle"}, {"states", {{{"name", "Idle"}}}}}}}},
          json::array(), {{"tag", "Farm"}, {"position", {2 * i, 0, 2}}}));
  for (int i = 0; i < milkSlots; ++i)
    milk.push_back(N("S" + std::to_string(i), json::array(), json::array(), At(0.5 * i, 0)));
  json children = Common(index);
  children.push_back(N("Cows", json::array(), list));
  children.push_back(Tray("FarmRaw_Cow", index, slots, -3, 0));
  children.push_back(
      N("Milk", json::array(),
        {N("Slots", json::array(), milk),
         N(std::to_string(index), {Trigger({2, 2, 2})}, json::array(), {{"tag", "FarmOut_Cow"}}), N("AIOutGoodPos")},
        At(3, -3)));
  children.push_back(N("Start", json::array(), json::array(), {{"position", {0, 1.2, 0}}}));
  return N("Pasture", {comp}, children);
}

// A map holding `farms` (in list order) 15 units apart along x, with the
// avatar's spawn 20 units away.
inline json FarmMap(std::vector<json> farms) {
  json names = json::array(), nodes = json::array();
  for (size_t i = 0; i < farms.size(); ++i) {
    std::string name = "Farm" + std::to_string(i);
    farms[i]["name"] = name;
    farms[i]["position"] = {15.0 * static_cast<double>(i), 0, 0};
    names.push_back("Farms/" + name);
    nodes.push_back(farms[i]);
  }
  json map = {{"type", "Map"},        {"mapIndex", 0},           {"farms", names},
              {"PlayerPos", "Spawn"}, {"navMin", {-30, 0, -30}}, {"navMax", {30, 0, 30}}};
  return N("FarmMap", {map}, {N("Spawn", json::array(), json::array(), At(0, -20)), N("Farms", json::array(), nodes)});
}

// One of the test scenes under tests/farms/fixtures.
inline json Fixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(PANMIRE_TEST_DATA) / "farms" / "fixtures" / (name + ".json"));
  return json::parse(in);
}

}  // namespace farmtest

// The game on a map of farms; the avatar stands where the test puts it.
class FarmWorld : public SceneWorld {
 protected:
  // Plays `map` on the first map (or on map `index`, the current one);
  // `prepare` runs once the asset is loaded.
  void StartOn(const nlohmann::json& mapJson, const std::function<void()>& prepare = nullptr, int index = 0) {
    StartGame([&] {
      UseMap(index, mapJson);
      user().NowLevel = index;
      if (prepare) prepare();
    });
    DropTutorial();
  }
  template <class T>
  T& FarmAt(size_t i) {
    return dynamic_cast<T&>(*map().farms.at(i));
  }
  template <class T>
  T& Item(Farm& f, size_t i) {
    return dynamic_cast<T&>(*f.allGoods.at(i));
  }
  // Puts the avatar at a floor point (picked up by the next fixed step).
  void PutAvatar(pm::Vector3 at) {
    at.y = 0;
    player().node()->SetPosition(at);
  }
  // Gives `n` items of `kind` to a fed farm's tray and lets them land.
  void Feed(FedFarm& f, AllGoodsKind kind, int n) {
    for (int i = 0; i < n; ++i) f.GiveGoods(MakeGoods(kind));
    Run(0.2);
  }
  MapData& Slot(int dataIndex) {
    MapLevelData& L = game().nowLevelData();
    return dataIndex == 0 ? L.farm1 : dataIndex == 1 ? L.farm2 : L.farm3;
  }
};
