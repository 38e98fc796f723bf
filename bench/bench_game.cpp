// The first map as the player sees it, without drawing: the scene
// controller, the map, the avatar walking in circles through the joystick
// callbacks, physics and the HUD; the same with the big dumpling machine
// open and cooking all the time; the wheat field with the avatar harvesting;
// every desk busy; a farmyard of chickens, fish and cows fleeing from it;
// and the last map with every pad paid and every desk busy. Also one guest
// built from its prefab. One frame iteration is
// one 0.02 s frame, which holds exactly one fixed step and one frame's
// update. Reports heap allocations per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "AllocCounter.h"
#include "FixedIterations.h"

#include "characters/Player.h"
#include "core/GameSet.h"
#include "core/Goods.h"
#include "farms/FarmForChicken.h"
#include "farms/FarmForCow.h"
#include "farms/FarmForFish.h"
#include "farms/FarmItem.h"
#include "floor/Desk.h"
#include "floor/Machine.h"
#include "floor/Map.h"
#include "floor/Truck.h"
#include "floor/Waiter.h"
#include "floor/Worker.h"
#include "game/GameManager.h"
#include "game/GameScenes.h"
#include "meta/BoostPickups.h"
#include "platform/Registration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Services.h"

namespace {

struct FirstMap {
  std::unique_ptr<pm::Engine> engine;

  // `map`: a map prefab played as the first map instead of the shipped one.
  // `prepare` runs once the record is loaded, before the scene is built.
  // `drawing` false: as in the headless shell, nothing is ever drawn.
  explicit FirstMap(const nlohmann::json* map = nullptr, const std::function<void()>& prepare = nullptr,
                    bool drawing = true) {
    pm::Log::SetMinLevel(pm::LogLevel::Warning);
    pm::ProcessState::Reset();
    pm::Resources::SetRoot(PANMIRE_ASSETS);
    pm::Services::InstallMemory();
    pm::Services::Get().localization->Load();
    engine = std::make_unique<pm::Engine>();
    engine->SetDrawing(drawing);
    pm::RegisterPlatformComponents();
    RegisterGameComponents();
    RegisterGameScenes(engine->scenes());
    if (map || prepare) GameSet::Instance().SetGameConfig();
    if (map) {
      pm::Resources::Put("maps/bench", *map);
      GameSet::Instance().matter->allMap[0].map.path = "maps/bench";
    }
    if (prepare) prepare();
    engine->scenes().LoadSceneNow("Game");
    // Interstitials would take the joystick away a minute and a half in.
    GameSet::Instance().userData.isNoAD = true;
    // No boost pick-ups: the figures are of the floor's work, and the
    // pick-ups' draws would shift the guests' random numbers and with them
    // how busy the desks are.
    if (BoostPickups* b = GameManager::Get()->boostPickups.get()) b->addCoinNum = b->doubleCoinNum = b->moreTakeNum = 0;
    // Past the camera introduction and the online parameters.
    engine->Advance(6.0);
  }
  ~FirstMap() {
    engine.reset();
    pm::ProcessState::Reset();
  }
  Player& player() { return *GameManager::Get()->player; }
  Map& map() { return *GameManager::Get()->nowMap; }
};

// The joystick as a finger holds it, full deflection, pointing the avatar
// from one spot of the map to the next, round and round; at spots with a
// pause it stands still (the finger lifted) for that many frames.
struct Walk {
  struct Spot {
    pm::Vector3 at;
    int pause = 0;
  };
  GameManager* gm;
  Player* player;
  std::vector<Spot> spots;
  size_t next = 0;
  int waited = 0;

  Walk(FirstMap& game, std::initializer_list<Spot> route) : gm(GameManager::Get()), player(&game.player()) {
    pm::Node* map = gm->nowMap->node();
    for (Spot s : route) spots.push_back({map->TransformPoint(s.at), s.pause});
    gm->DealTouchOn(true);
  }
  explicit Walk(FirstMap& game) : Walk(game, {{{-2, 0, -7}}, {{3, 0, -7}}, {{3, 0, 5}}, {{-1, 0, 9}}}) {}
  void Steer() {
    pm::Vector3 at = player->node()->position();
    pm::Vector3 to = spots[next].at - at;
    if (glm::length(pm::Vector2(to.x, to.z)) < 0.5f) {
      if (waited < spots[next].pause) {
        if (waited++ == 0) gm->DealTouchOn(false);
        return;
      }
      if (waited > 0) gm->DealTouchOn(true);
      waited = 0;
      next = (next + 1) % spots.size();
    }
    gm->DealAngle(std::atan2(to.x, to.z) * pm::Mathf::Rad2Deg - Player::kViewYaw);
    gm->DealDir({100, 0});
  }
};

// Runs `frames` frames of the walk before timing, then one frame per iteration.
void TimeWalk(benchmark::State& state, FirstMap& game, Walk& walk, int warmUp) {
  for (int i = 0; i < warmUp; ++i) {
    walk.Steer();
    game.engine->Frame(pm::Time::kFixedStep);
  }
  long long before = bench::allocations.load();
  for (auto _ : state) {
    walk.Steer();
    game.engine->Frame(pm::Time::kFixedStep);
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
}

void Walking(benchmark::State& state, bool autosave) {
  FirstMap game;
  Walk walk(game);
  for (int i = 0; i < 200; ++i) {
    walk.Steer();
    game.engine->Frame(pm::Time::kFixedStep);
  }
  if (!autosave) walk.gm->saveDataTimer = 1e9f;
  pm::Node* avatar = walk.player->node();
  double walked = 0;
  long long before = bench::allocations.load();
  for (auto _ : state) {
    pm::Vector3 from = avatar->position();
    walk.Steer();
    game.engine->Frame(pm::Time::kFixedStep);
    walked += pm::Vec::Distance(from, avatar->position());
  }
  double n = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = static_cast<double>(bench::allocations.load() - before) / n;
  state.counters["units/frame"] = walked / n;
}

// The whole frame as the game runs it, the once-a-second save of the record included.
void BM_Map0FrameWalking(benchmark::State& state) { Walking(state, true); }
BENCHMARK(BM_Map0FrameWalking)->Unit(benchmark::kMicrosecond)->Apply(bench::FixedIterations);

// The same without that save, which makes every allocation of the frame.
void BM_Map0FrameWalkingNoSave(benchmark::State& state) { Walking(state, false); }
BENCHMARK(BM_Map0FrameWalkingNoSave)->Unit(benchmark::kMicrosecond)->Apply(bench::FixedIterations);

// The machine's supplier: wheat keeps coming and full output stacks are
// cleared, so the machine never waits. Instantiating and destroying goods is
// what farms, carriers and desks do too.
struct Kitchen {
  Machine* machine;
  explicit Kitchen(Map& map) : machine(map.machines.at(0).get()) {
    UserData& u = GameSet::Instance().userData;
    u.allMapLevelData[0].unlockData.allMachineUnlockPay[0] = 1000;
    map.SetAllUnlockState();
  }
  void Supply() {
    if (machine->rawGoods.size() < 2) {
      pm::Node* wheat = GameSet::Instance().matter->CheckGood(AllGoodsKind::wheat)->body.Instantiate();
      machine->GiveGoods(wheat->GetComponent<Goods>());
    }
    if (machine->outGoods.size() >= 4) pm::Destroy(machine->TakeOne()->node());
  }
};

// The avatar walking its round with a load while the machine cooks, the
// autosave off as in the walking figure without it.
void BM_Map0FrameMachineCooking(benchmark::State& state) {
  FirstMap game;
  Kitchen kitchen(*GameManager::Get()->nowMap);
  Walk walk(game);
  for (int i = 0; i < 3; ++i) {
    pm::Node* load = GameSet::Instance().matter->CheckGood(AllGoodsKind::wheat)->body.Instantiate();
    load->SetParent(walk.player->takingGoodsNode.get(), false);
    walk.player->takingGoods.push_back(pm::Handle<Goods>::From(load->GetComponent<Goods>()));
  }
  walk.gm->saveDataTimer = 1e9f;
  for (int i = 0; i < 400; ++i) {
    kitchen.Supply();
    walk.Steer();
    game.engine->Frame(pm::Time::kFixedStep);
  }
  size_t cooked = kitchen.machine->outGoods.size();
  int dishes = 0;
  long long before = bench::allocations.load();
  for (auto _ : state) {
    kitchen.Supply();
    walk.Steer();
    game.engine->Frame(pm::Time::kFixedStep);
    if (kitchen.machine->outGoods.size() > cooked) ++dishes;
    cooked = kitchen.machine->outGoods.size();
  }
  double n = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = static_cast<double>(bench::allocations.load() - before) / n;
  state.counters["dishes/s"] = dishes / (n * pm::Time::kFixedStep);
}
BENCHMARK(BM_Map0FrameMachineCooking)->Unit(benchmark::kMicrosecond)->Apply(bench::FixedIterations);

// The avatar standing still (the idle dance comes after 8 s).
void BM_Map0FrameAvatarStanding(benchmark::State& state) {
  FirstMap game;
  long long before = bench::allocations.load();
  for (auto _ : state) game.engine->Frame(pm::Time::kFixedStep);
  state.counters["allocs/frame"] =
      static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Map0FrameAvatarStanding)->Unit(benchmark::kMicrosecond)->Apply(bench::FixedIterations);

// The avatar busy at the wheat field: along both rows of crops, then a second
// at the bin to throw the wheat away, and back, so the stack always has room
// and harvested crops keep regrowing.
void BM_Map0FrameHarvesting(benchmark::State& state) {
  FirstMap game;
  Walk walk(game, {{{1.8, 0, 3.7}}, {{5.8, 0, 3.7}}, {{5.8, 0, 5.3}}, {{1.8, 0, 5.3}}, {{-5, 0, 7}, 50}});
  walk.gm->saveDataTimer = 1e9f;
  int taken = 0;
  GameSet::Instance().Teach_5_Call = [&taken] { ++taken; };
  TimeWalk(state, game, walk, 200);
  state.counters["harvests/s"] = benchmark::Counter(taken, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Map0FrameHarvesting)->Unit(benchmark::kMicrosecond)->Apply(bench::FixedIterations);

// The farmyard test scene: a chicken pen, a fish pond and a cow pasture, every
// animal fed, with the avatar walking up and down between the pen and the
// pond so the chickens and fish near it keep fleeing (and casting their rays).
nlohmann::json Farmyard() {
  std::ifstream in(PANMIRE_FARM_FIXTURES "/Farmyard.json");
  return nlohmann::json::parse(in);
}

void FeedAll(Map& m) {
  GameSet& g = GameSet::Instance();
  for (auto& h : m.farms)
    if (auto* fed = dynamic_cast<FedFarm*>(h.get()))
      while (fed->canGiveGood()) {
        pm::Node* n = g.matter->CheckGood(fed->RawKind)->body.Instantiate();
        n->SetPosition(fed->rawNode->position());
        fed->GiveGoods(n->GetComponent<Goods>());
      }
}

int Animals(Map& m) {
  int n = 0;
  for (auto& h : m.farms)
    for (auto& item : h->allGoods) n += item->node()->activeInHierarchy();
  return n;
}

void BM_FarmyardFrame(benchmark::State& state) {
  nlohmann::json yard = Farmyard();
  FirstMap game(&yard);
  FeedAll(game.map());
  Walk walk(game, {{{0, 0, 3}}, {{0, 0, 11}}});
  walk.gm->saveDataTimer = 1e9f;
  // Ten seconds: every fed animal has eaten and is ready.
  TimeWalk(state, game, walk, 500);
  state.counters["animals"] = Animals(game.map());
}
BENCHMARK(BM_FarmyardFrame)->Unit(benchmark::kMicrosecond)->Apply(bench::FixedIterations);
// Every pad of map `level` paid: its machines, desks and staff open. Past the
// tutorial, so parties come in every size the map allows.
void OpenEverything(GameSet& g, int level) {
  g.userData.NowLevel = level;
  MapLevelData& L = g.userData.allMapLevelData[level];
  const UnlockData& prices = g.matter->allMap[level].unlockData;
  MapData* machines[] = {&L.machine1, &L.machine2, &L.machine3};
  for (size_t k = 0; k < prices.allMachineUnlockPay.size() && k < 3; ++k)
    if (prices.allMachineUnlockPay[k] > 0) {
      L.unlockData.allMachineUnlockPay[k] = prices.allMachineUnlockPay[k];
      machines[k]->isUnlock = true;
    }
  for (size_t j = 0; j < prices.allDeskUnlockPay.size() && j < L.desk.size(); ++j)
    if (prices.allDeskUnlockPay[j] > 0) {
      L.unlockData.allDeskUnlockPay[j] = prices.allDeskUnlockPay[j];
      L.desk[j] = true;
    }
  L.unlockData.workerUnlockPay = std::max(prices.workerUnlockPay, 0);
  L.unlockData.waiterUnlockPay = std::max(prices.waiterUnlockPay, 0);
  L.worker.isUnlock = L.waiter.isUnlock = true;
  L.takedMoney = true;
  g.userData.teachData.Teach_8 = true;
}

// Every desk of the map open and busy: guests walking in, sitting, eating,
// leaving, bills lying on the tables and flying to the avatar. The carriers'
// part is played here: a desk gets one dish of its first line when it has
// none waiting, and its bill is collected as soon as it lies there.
struct Dining {
  Map* map;
  std::vector<Desk*> desks;
  int bills = 0;
  explicit Dining(Map& m) : map(&m) {
    OpenEverything(GameSet::Instance(), m.mapIndex);
    m.SetAllUnlockState();
    for (const auto& h : m.desks) desks.push_back(h.get());
    if (m.VIPDesk) desks.push_back(m.VIPDesk.get());
  }
  void Serve() {
    for (Desk* d : desks) {
      if (!d || !d->nowDeal) continue;
      if (d->state == DeskState::takeMoney) {
        d->TakeMoney();
        ++bills;
      } else if (d->state == DeskState::eatting && d->allGood.empty() && !d->nowDeal->allOrder.empty()) {
        AllGoodsKind kind = d->nowDeal->allOrder.front().kind;
        pm::Node* dish = GameSet::Instance().matter->CheckGood(kind)->body.Instantiate();
        d->GiveGoods(dish->GetComponent<Goods>());
      }
    }
  }
  size_t Guests() const {
    size_t n = 0;
    for (Desk* d : desks)
      if (d && d->nowDeal) n += d->nowDeal->allNPC.size();
    return n;
  }
};

// A minute of play, so that every desk has served a few parties and is in
// full swing, then one frame per iteration; `walk` steers the avatar meanwhile.
void TimeDining(benchmark::State& state, FirstMap& game, Dining& dining, Walk* walk = nullptr) {
  GameManager::Get()->saveDataTimer = 1e9f;
  for (int i = 0; i < 3000; ++i) {
    dining.Serve();
    if (walk) walk->Steer();
    game.engine->Frame(pm::Time::kFixedStep);
  }
  int billsBefore = dining.bills;
  double guests = 0;
  long long before = bench::allocations.load();
  for (auto _ : state) {
    dining.Serve();
    if (walk) walk->Steer();
    game.engine->Frame(pm::Time::kFixedStep);
    guests += static_cast<double>(dining.Guests());
  }
  double n = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = static_cast<double>(bench::allocations.load() - before) / n;
  state.counters["bills/min"] = (dining.bills - billsBefore) / (n * pm::Time::kFixedStep) * 60;
  state.counters["guests"] = guests / n;
}

// The avatar standing by the desks, the autosave off as in the other figures.
void BM_Map0FrameEveryDeskBusy(benchmark::State& state) {
  FirstMap game;
  Map& map = *GameManager::Get()->nowMap;
  if (map.machines.empty() || map.desks.empty()) {
    state.SkipWithError("the first map has no machine or no desk");
    return;
  }
  Dining dining(map);
  TimeDining(state, game, dining);
}
BENCHMARK(BM_Map0FrameEveryDeskBusy)->Unit(benchmark::kMicrosecond)->Apply(bench::FixedIterations);

// The last map with every pad paid from the start: three machines, three
// farms, eight desks and the VIP desk, all desks busy, the avatar walking
// between the kitchen and the tables.
void Map4FullyOpen(benchmark::State& state, bool drawing) {
  FirstMap game(
      nullptr, [] { OpenEverything(GameSet::Instance(), 4); }, drawing);
  Map& map = *GameManager::Get()->nowMap;
  if (map.mapIndex != 4 || map.machines.size() < 3 || map.desks.size() < 8) {
    state.SkipWithError("the last map is not open with its machines and desks");
    return;
  }
  Dining dining(map);
  Walk walk(game, {{{-4, 0, 9}}, {{4, 0, 9}}, {{4, 0, -6}}, {{-4, 0, -6}}});
  TimeDining(state, game, dining, &walk);
}
void BM_Map4FrameFullyOpen(benchmark::State& state) { Map4FullyOpen(state, true); }
BENCHMARK(BM_Map4FrameFullyOpen)->Unit(benchmark::kMicrosecond)->Apply(bench::FixedIterations);
// The same where nothing is drawn, as the headless player runs it.
void BM_Map4FrameFullyOpenHeadless(benchmark::State& state) { Map4FullyOpen(state, false); }
BENCHMARK(BM_Map4FrameFullyOpenHeadless)->Unit(benchmark::kMicrosecond)->Apply(bench::FixedIterations);

// One guest built from its prefab (a coloured customer: a skeleton, its
// animator and labels) on the first map, and taken down again; the files are
// loaded before timing starts.
void BM_InstantiateGuest(benchmark::State& state) {
  FirstMap game;
  pm::Node* parent = game.map().node();
  pm::Engine::Get().DestroyNow(pm::Resources::Instantiate("prefabs/characters/npc_1", parent));
  for (auto _ : state) {
    pm::Node* guest = pm::Resources::Instantiate("prefabs/characters/npc_1", parent);
    if (!guest) {
      state.SkipWithError("the guest prefab did not build");
      return;
    }
    pm::Engine::Get().DestroyNow(guest);
  }
}
BENCHMARK(BM_InstantiateGuest)->Unit(benchmark::kMicrosecond)->Apply(bench::FixedIterations);

// One coin of a bill (a rigid body, its collider and two discs) built on the
// first desk, and taken down again: a busy floor builds several a frame.
void BM_InstantiateCoin(benchmark::State& state) {
  FirstMap game;
  pm::Node* parent = game.map().desks.at(0)->node();
  const PrefabRef& coin = GameSet::Instance().matter->coinRG;
  pm::Engine::Get().DestroyNow(coin.Instantiate(parent));
  for (auto _ : state) {
    pm::Node* c = coin.Instantiate(parent);
    if (!c) {
      state.SkipWithError("the coin prefab did not build");
      return;
    }
    pm::Engine::Get().DestroyNow(c);
  }
}
BENCHMARK(BM_InstantiateCoin)->Unit(benchmark::kMicrosecond)->Apply(bench::FixedIterations);

}  // namespace

BENCHMARK_MAIN();

// The staff test floor (tests/characters/fixtures/Staffroom.json) with the
// worker and the waiter hired: the truck runs its loop, the worker carries
// wheat from the field and the truck into the machine, the waiter takes the
// dumplings to the desk; the bill is collected as soon as it lies there, so
// the desk keeps ordering. The avatar stands aside.
void BM_StaffroomFrame(benchmark::State& state) {
  std::ifstream in(PANMIRE_STAFF_FIXTURES "/Staffroom.json");
  nlohmann::json floor = nlohmann::json::parse(in);
  FirstMap game(&floor, [] {
    MapLevelData& L = GameSet::Instance().userData.allMapLevelData[0];
    L.machine1.isUnlock = true;
    L.unlockData.allMachineUnlockPay[0] = 10;
    L.desk[0] = true;
    L.unlockData.allDeskUnlockPay[0] = 10;
    L.worker.isUnlock = true;
    L.waiter.isUnlock = true;
    L.takedMoney = true;
  });
  GameManager::Get()->saveDataTimer = 1e9f;
  Map& m = game.map();
  Desk* desk = m.desks.at(0).get();
  auto collect = [desk] {
    if (desk->state == DeskState::takeMoney) desk->TakeMoney();
  };
  for (int i = 0; i < 1500; ++i) {
    collect();
    game.engine->Frame(pm::Time::kFixedStep);
  }
  Worker* worker = m.workers.at(0).get();
  Waiter* waiter = m.waiters.at(0).get();
  double walked = 0;
  long long before = bench::allocations.load();
  for (auto _ : state) {
    pm::Vector3 a = worker->node()->position(), b = waiter->node()->position();
    collect();
    game.engine->Frame(pm::Time::kFixedStep);
    walked += pm::Vec::Distance(a, worker->node()->position()) + pm::Vec::Distance(b, waiter->node()->position());
  }
  double n = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = static_cast<double>(bench::allocations.load() - before) / n;
  state.counters["staff units/frame"] = walked / n;
}
BENCHMARK(BM_StaffroomFrame)->Unit(benchmark::kMicrosecond)->Apply(bench::FixedIterations);
