#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>

#include "core/SceneWorld.h"
#include "farms/Farm.h"
#include "floor/CoinPiles.h"
#include "floor/Desk.h"
#include "floor/GiveCoin.h"
#include "floor/Machine.h"
#include "floor/Map.h"
#include "floor/MapPad.h"
#include "floor/NPC.h"
#include "floor/Truck.h"
#include "platform/engine/SceneManager.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/TextMesh.h"

namespace {

// Line of sight the plain way: the segment line of cells by line of cells
// along its shorter axis, every cell of each line's part walkable.
bool PlainLineOfSight(const pm::NavGrid& g, pm::Vector2 a, pm::Vector2 b) {
  bool byRows = std::fabs(b.x - a.x) >= std::fabs(b.y - a.y);
  float u0 = byRows ? a.x : a.y, v0 = byRows ? a.y : a.x, u1 = byRows ? b.x : b.y, v1 = byRows ? b.y : b.x;
  if (v1 < v0) {
    std::swap(u0, u1);
    std::swap(v0, v1);
  }
  int lines = byRows ? g.depth() : g.width(), cellsPerLine = byRows ? g.width() : g.depth();
  float slope = v1 - v0 > 1e-9f ? (u1 - u0) / (v1 - v0) : 0.0f;
  if (!(v0 >= 0.0f) || static_cast<int>(v1) >= lines) return false;
  float ua = u0;
  for (int v = static_cast<int>(v0); v <= static_cast<int>(v1); ++v) {
    float ub = v == static_cast<int>(v1) ? u1 : u0 + (static_cast<float>(v + 1) - v0) * slope;
    float lo = std::min(ua, ub) - 1e-4f;
    if (!(lo >= 0.0f)) return false;
    int c1 = static_cast<int>(std::max(ua, ub) + 1e-4f);
    if (c1 >= cellsPerLine) return false;
    for (int c = static_cast<int>(lo); c <= c1; ++c)
      if (!(byRows ? g.Walkable(c, v) : g.Walkable(v, c))) return false;
    ua = ub;
  }
  return true;
}

// Rules that differ by map, each on all five shipped maps: a rule kept
// only on the first map must not pass for the others.
class EveryMapTest : public SceneWorld {
 protected:
  // Runs `check` on each shipped map in turn, each on a fresh process.
  void EachMap(const std::function<void(int)>& check) {
    int maps = static_cast<int>(game().matter ? game().matter->allMap.size() : 0);
    if (maps == 0) {
      game().SetGameConfig();
      maps = static_cast<int>(game().matter->allMap.size());
    }
    ASSERT_EQ(maps, 5);
    for (int i = 0; i < maps; ++i) {
      SCOPED_TRACE("map " + std::to_string(i));
      if (i > 0) {
        TearDown();
        SetUp();
      }
      check(i);
    }
  }
  // Map `index` from a fresh record; with `open`, every pad of it paid and
  // the tutorial behind the player. Past the scene start and the online
  // parameters.
  void Play(int index, bool open) {
    StartGame([&] {
      user().NowLevel = index;
      if (open) Open(index);
    });
    Run(4);
  }
  void Open(int index) {
    const MapLevelConfig& cfg = game().matter->allMap.at(static_cast<size_t>(index));
    MapLevelData& L = user().allMapLevelData[static_cast<size_t>(index)];
    auto pay = [](std::vector<int>& paid, const std::vector<int>& prices) {
      for (size_t k = 0; k < paid.size() && k < prices.size(); ++k) paid[k] = std::max(0, prices[k]);
    };
    L.takedMoney = true;
    pay(L.unlockData.allMachineUnlockPay, cfg.unlockData.allMachineUnlockPay);
    pay(L.unlockData.allDeskUnlockPay, cfg.unlockData.allDeskUnlockPay);
    L.unlockData.workerUnlockPay = std::max(0, cfg.unlockData.workerUnlockPay);
    L.unlockData.waiterUnlockPay = std::max(0, cfg.unlockData.waiterUnlockPay);
    for (int n = 1; n <= 10; ++n) *user().teachData.Step(n) = true;
    user().isDoneTeachChicken = true;
  }
  static std::string Text(const pm::Handle<pm::TextMesh>& label) { return label ? label->text() : "(none)"; }
};

// Machines stop at level 1 on the first map (whatever their list holds) and
// at their list's last level elsewhere: the pad shows its max sign and takes
// nothing there.
TEST_F(EveryMapTest, AMachineStopsAtItsMapsTopLevel) {
  EachMap([this](int i) {
    Play(i, true);
    user().Coin = 1000;
    for (size_t k = 0; k < map().machines.size(); ++k) {
      SCOPED_TRACE("machine " + std::to_string(k));
      Machine& m = *map().machines[k];
      ASSERT_TRUE(m.node()->activeSelf());
      const auto& levels = *game().matter->MachineLevels(m.machineKind);
      ASSERT_GT(levels.size(), 2u) << "a longer list than the first map allows";
      int top = i == 0 ? 1 : static_cast<int>(levels.size()) - 1;
      MapData& r = *m.Record();
      r.pay = 0;
      r.level = top - 1;
      Steps(1);
      EXPECT_FALSE(m.isMax);
      EXPECT_EQ(Text(m.payNumLab), std::to_string(levels[static_cast<size_t>(top - 1)].upPay));
      r.level = top;
      Steps(1);
      EXPECT_TRUE(m.isMax);
      EXPECT_TRUE(m.maxNode->activeSelf());
      EXPECT_EQ(Text(m.levelNumLab), "LV " + std::to_string(top + 1));
      m.PayStart();
      for (int step = 0; step < 5; ++step) m.Pay1();
      EXPECT_EQ(user().Coin, 1000);
      EXPECT_EQ(r.level, top);
    }
  });
}

// Each map lays its own starting pile at its anchor, clear of where the
// avatar starts (the player goes and takes it), and collecting it credits
// that map's amount.
TEST_F(EveryMapTest, EachMapLaysItsOwnStartingPile) {
  EachMap([this](int i) {
    Play(i, false);
    int value = game().matter->allMap[static_cast<size_t>(i)].giveCoin;
    GiveCoin* pile = nullptr;
    for (GiveCoin* p : CoinPiles::Of(*map().node()).piles())
      if (pm::Vec::Distance(p->node()->position(), map().giveCoin->position()) < 0.01f) pile = p;
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->coinNum, value);
    EXPECT_EQ(static_cast<int>(pile->allCoin.size()), value / 2);
    int before = user().Coin;
    player().node()->SetPosition(map().giveCoin->position());
    Run(1.5);
    EXPECT_EQ(user().Coin, before + value);
    EXPECT_TRUE(user().allMapLevelData[static_cast<size_t>(i)].takedMoney);
  });
}

// The VIP desk (maps with one) orders twice 1 to 4 of each open machine's
// dish, on every map alike.
TEST_F(EveryMapTest, TheVipDeskOrdersTwiceOneToFourOfEachDish) {
  EachMap([this](int i) {
    Play(i, true);
    Desk* vip = map().VIPDesk.get();
    EXPECT_EQ(vip != nullptr, i >= 2);
    if (!vip) return;
    std::set<int> nums;
    for (int party = 0; party < 8; ++party) {
      vip->AddNPCTimer = 0;
      vip->canSetAddNPC = true;
      ASSERT_TRUE(StepUntil([&] { return vip->nowDeal != nullptr; }, 2));
      for (auto& h : vip->nowDeal->allNPC) h->node()->SetPosition(h->posData.SitPos->position());
      ASSERT_TRUE(StepUntil([&] { return vip->state == DeskState::eatting; }, 2));
      EXPECT_EQ(vip->nowDeal->allOrder.size(), map().machines.size()) << "a line per open machine";
      for (const OrderData& line : vip->nowDeal->allOrder) nums.insert(line.num);
      // The next guest: this one goes without eating.
      for (auto& h : vip->nowDeal->allNPC)
        if (h) pm::Destroy(h->node());
      vip->nowDeal = nullptr;
      vip->state = DeskState::none;
      vip->canAddNPC = false;
    }
    EXPECT_EQ(nums, (std::set<int>{2, 4, 6, 8}));
  });
}

// A part payment into the truck's upgrade goes into this map's record and
// its label says what is left (maps with a truck).
TEST_F(EveryMapTest, TheTruckPadSaysWhatIsLeftAfterAPartPayment) {
  EachMap([this](int i) {
    Play(i, true);
    Truck* truck = map().truck.get();
    EXPECT_EQ(truck != nullptr, i >= 2);
    if (!truck) return;
    user().Coin = 100;
    truck->PayStart();
    for (int step = 0; step < 3; ++step) truck->Pay1();
    Steps(1);
    int price = game().matter->allTruckConfig.at(0).upPay;
    EXPECT_EQ(user().Coin, 97);
    for (int m = 0; m < 5; ++m) EXPECT_EQ(user().allMapLevelData[static_cast<size_t>(m)].truck.pay, m == i ? 3 : 0);
    EXPECT_EQ(Text(truck->payNumLab), std::to_string(price - 3));
  });
}

// One coin short of the next map's price, the pad stays open and says 1;
// the last coin moves the game on. The last map has no next-map pad.
TEST_F(EveryMapTest, TheNextMapPadOneCoinShortWaitsForTheLastCoin) {
  EachMap([this](int i) {
    Play(i, true);
    if (i == 4) {
      EXPECT_FALSE(map().HasNextLevel());
      EXPECT_EQ(map().allNextLevelNode.get(), nullptr);
      return;
    }
    MapLevelData& L = user().allMapLevelData[static_cast<size_t>(i)];
    int price = game().matter->allMap[static_cast<size_t>(i)].needCoin;
    L.payNum = price - 1;
    Steps(3);
    EXPECT_TRUE(map().allUINextLevel->activeSelf());
    EXPECT_EQ(Text(map().payNumNextLevelLab), "1");
    EXPECT_EQ(user().NowLevel, i);
    user().Coin = 5;
    map().NextLevelStart();
    map().PayNextLevel1();
    EXPECT_EQ(L.payNum, price);
    EXPECT_EQ(user().Coin, 4);
    Steps(2);
    EXPECT_FALSE(map().allUINextLevel->activeSelf()) << "the transition has begun";
  });
}

// The map's list of pads (what the dump shows and the bot pays into) holds
// every pay pad of the map, open or not, once each: a pad kind left out of
// the list could never be bought by the bot nor walked to by a script. Each
// one's standing point lies in its volume, and what it still asks is never
// below 0, on the map's start and with everything paid.
TEST_F(EveryMapTest, TheMapListsEveryPadOnceWithItsStandingPointInsideIt) {
  EachMap([this](int i) {
    for (bool open : {false, true}) {
      SCOPED_TRACE(open ? "every pad paid" : "the map's start");
      if (open) {
        TearDown();
        SetUp();
      }
      Play(i, open);
      std::vector<pm::Collider*> volumes;
      map().node()->GetComponentsInChildren(volumes, true);
      std::multiset<const pm::Collider*> listed;
      int bins = 0;
      map().ForEachPad([&](const MapPad& p) {
        SCOPED_TRACE(TriggerZones::Name(p.zone));
        if (p.zone == TriggerZone::Throw) {
          ++bins;
          EXPECT_EQ(p.Left(), -1);
          return;
        }
        ASSERT_NE(p.volume, nullptr);
        listed.insert(p.volume);
        EXPECT_GE(p.Left(), 0);
        EXPECT_EQ(TriggerZones::Of(p.volume->node()->tag), p.zone);
        const pm::Aabb& box = p.volume->bounds();
        EXPECT_TRUE(p.in.x >= box.min.x && p.in.x <= box.max.x && p.in.z >= box.min.z && p.in.z <= box.max.z)
            << p.volume->node()->Path();
      });
      EXPECT_EQ(bins, 1);
      for (const pm::Collider* c : volumes)
        if (c->isTrigger && TriggerZones::IsPayPad(TriggerZones::Of(c->node()->tag)))
          EXPECT_EQ(listed.count(c), 1u) << c->node()->Path() << " (" << c->node()->tag << ")";
    }
  });
}

// Every hand-over spot of a map with everything open (what the dump shows
// and `walk @...` goes to) lies on the walkable floor the avatar stands on,
// so a walk along the floor reaches it from anywhere.
TEST_F(EveryMapTest, EveryHandOverSpotOfAnOpenMapLiesOnTheWalkableFloor) {
  EachMap([this](int i) {
    Play(i, true);
    const pm::NavGrid* grid = pm::NavSystem::Get().grid();
    ASSERT_NE(grid, nullptr);
    pm::Vector3 start = map().PlayerPos->position();
    ASSERT_TRUE(grid->OnWalkable(start));
    int floor = grid->Region(grid->CellAt(start)), spots = 0;
    auto check = [&](const std::string& what, const std::optional<pm::Vector3>& p) {
      if (!p) return;
      ++spots;
      EXPECT_TRUE(grid->OnWalkable(*p) && grid->Region(grid->CellAt(*p)) == floor)
          << what << " at (" << p->x << ", " << p->z << ")";
    };
    map().ForEachPad([&](const MapPad& p) {
      if (p.Open()) check(std::string(TriggerZones::Name(p.zone)) + " pad", p.in);
    });
    for (size_t k = 0; k < map().machines.size(); ++k) {
      HandOver h = map().machines[k]->Spots();
      check("machine " + std::to_string(k) + " in", h.in);
      check("machine " + std::to_string(k) + " out", h.out);
    }
    for (size_t k = 0; k < map().farms.size(); ++k)
      check("farm " + std::to_string(k) + " in", map().farms[k]->Spots().in);
    for (size_t k = 0; k < map().desks.size(); ++k) check("desk " + std::to_string(k), map().desks[k]->Spots().in);
    if (Desk* vip = map().VIPDesk.get()) check("the VIP desk", vip->Spots().in);
    if (Truck* t = map().truck.get()) check("the truck", t->Spots().out);
    EXPECT_GT(spots, 10);
  });
}

}  // namespace

// Sight across each open map, as the path search's string pulling asks it
// (cell centres and points between them, every slope), is what a plain walk
// over the cells finds.
TEST_F(EveryMapTest, LineOfSightOnEachOpenMapIsThePlainCellWalk) {
  EachMap([this](int i) {
    Play(i, true);
    const pm::NavGrid* grid = pm::NavSystem::Get().grid();
    ASSERT_NE(grid, nullptr);
    std::mt19937 rng(static_cast<unsigned>(i) + 1);
    std::uniform_real_distribution<float> u(-1.0f, static_cast<float>(grid->width()) + 1.0f),
        v(-1.0f, static_cast<float>(grid->depth()) + 1.0f), hair(-3e-4f, 3e-4f);
    std::uniform_int_distribution<int> cell(0, grid->cellCount() - 1), step(-12, 12);
    int seen = 0, blocked = 0;
    for (int k = 0; k < 60000; ++k) {
      pm::Vector2 a, b;
      if (k % 3 != 0) {  // cell centres not far apart, as on a searched path; a third on diagonals
        int ca = cell(rng), dx = step(rng), dz = k % 3 == 1 ? dx * (k % 2 ? 1 : -1) : step(rng);
        int bx = grid->X(ca) + dx, bz = grid->Z(ca) + dz;
        if (!grid->Inside(bx, bz)) continue;
        a = grid->ToGrid(grid->CellCenter(ca));
        b = grid->ToGrid(grid->CellCenter(grid->Index(bx, bz)));
        if (k % 4 == 1) {  // a hair off, where rounding decides which cells a line touches
          a += pm::Vector2(hair(rng), hair(rng));
          b += pm::Vector2(hair(rng), hair(rng));
        }
      } else {
        a = {u(rng), v(rng)};
        b = {u(rng), v(rng)};
      }
      if (!grid->OverGrid(a) || !grid->OverGrid(b)) continue;
      bool expected = PlainLineOfSight(*grid, a, b);
      ASSERT_EQ(grid->LineOfSightInGrid(a, b), expected)
          << "(" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")";
      ++(expected ? seen : blocked);
    }
    EXPECT_GT(seen, 500);
    EXPECT_GT(blocked, 500);
  });
}
