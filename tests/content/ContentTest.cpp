#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "core/GameSet.h"
#include "core/GameTerms.h"
#include "core/Matter.h"
#include "farms/FarmForAutoChicken.h"
#include "farms/FarmForChicken.h"
#include "farms/FarmForCow.h"
#include "farms/FarmForFish.h"
#include "farms/FarmForWheat.h"
#include "farms/FarmItem.h"
#include "floor/CustomerQueue.h"
#include "floor/Desk.h"
#include "floor/MachineForBigDumpling.h"
#include "floor/MachineForJuice.h"
#include "floor/MachineForKFC.h"
#include "floor/MachineForSushi.h"
#include "floor/Map.h"
#include "floor/TriggerZone.h"
#include "floor/Truck.h"
#include "floor/Unlock.h"
#include "floor/Waiter.h"
#include "floor/Worker.h"
#include "game/GameScenes.h"
#include "headless/ContentCheck.h"
#include "headless/autoplay/Autoplay.h"
#include "platform/Registration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Resources.h"
#include "platform/nav/NavGrid.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Localization.h"
#include "publisher/PXNParams.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A desk seats four (the desk prefab's stools); parties must fit.
constexpr int kDeskSeats = 4;

// Holds the configuration that the tests below read. Engines are not part of the fixture: a test
// that needs nodes creates its own, either directly or through EachMap, so the purely numeric
// tests run without one.
class ContentTest : public ::testing::Test {
 protected:
  // The root must be set before Matter::Load, which reads from it, and the cache is cleared so
  // that nothing read by an earlier test is reused. A fatal failure here makes gtest skip the test
  // body, so the tests can dereference matter without checking it again.
  void SetUp() override {
    pm::Resources::SetRoot(PANMIRE_ASSETS);
    pm::Resources::ClearCache();
    std::string error;
    matter = Matter::Load(error);
    ASSERT_TRUE(matter) << error;
  }
  std::unique_ptr<Matter> matter;

  // Returns the indexes of the pads that have a price, where -1 marks a pad the map does not have.
  // Prices of 20, 35, -1, -1 give 0, 1. A price of 0 counts as priced.
  static std::vector<int> Priced(const std::vector<int>& prices) {
    std::vector<int> out;
    for (size_t i = 0; i < prices.size(); ++i)
      if (prices[i] != -1) out.push_back(static_cast<int>(i));
    return out;
  }
  // Instantiates each map in turn and hands its Map to `check` under a trace
  // naming the map, destroying it after; a failed assertion in `check` ends
  // only that map's part.
  template <class Check>
  void EachMap(Check&& check) {
    // The engine comes first and both registrations follow before the first Instantiate, because
    // prefabs name their components by type string. Tests that instantiate without this helper
    // repeat the same three steps.
    pm::Engine engine;
    pm::RegisterPlatformComponents();
    RegisterGameComponents();
    for (size_t i = 0; i < matter->allMap.size(); ++i) {
      SCOPED_TRACE("map " + std::to_string(i));
      pm::Node* root = matter->allMap[i].map.Instantiate();
      // These two assertions sit in EachMap itself and not in the callback, so a map that fails to
      // load or has no Map on its root ends the whole loop, and the later maps are not visited.
      ASSERT_NE(root, nullptr);
      Map* m = root->GetComponent<Map>();
      ASSERT_NE(m, nullptr);
      check(i, m);
      engine.DestroyNow(root);
    }
  }
  // Writes the reveal order as text, one letter and index per entry with single spaces between,
  // for instance "M0 D0 D1". Any kind other than machine or desk is written as S, so a staff entry
  // makes the text differ from every planned sequence.
  static std::string Sequence(const MapLevelConfig& m) {
    std::string s;
    for (const auto& e : m.unlockConfig.config)
      s += (s.empty() ? "" : " ") +
           std::string(e.kind == UnlockKind::Machine ? "M"
                       : e.kind == UnlockKind::Desk  ? "D"
                                                     : "S") +
           std::to_string(e.index);
    return s;
  }
};

TEST_F(ContentTest, MapsHaveThePlannedStationsRevealOrderAndStaff) {
  // One row per map, in map order. The counts are those of priced pads, not of the price slots in
  // the configuration, and staff stands for the worker and the waiter together: both have a
  // positive price or neither has.
  struct Plan {
    size_t machines, desks;
    bool staff;
    const char* sequence;  // "" for "machines and desks interleaved"
  } plan[] = {{1, 4, false, "M0 D0 D1 D2 D3"},
              {2, 4, true, "M0 D0 D1 D2 M1 D3"},
              {3, 6, true, ""},
              {3, 8, true, ""},
              {3, 8, true, ""}};
  ASSERT_EQ(matter->allMap.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE("map " + std::to_string(i));
    const auto& m = matter->allMap[i];
    auto machines = Priced(m.unlockData.allMachineUnlockPay);
    auto desks = Priced(m.unlockData.allDeskUnlockPay);
    ASSERT_EQ(machines.size(), plan[i].machines);
    ASSERT_EQ(desks.size(), plan[i].desks);
    // Priced pads must fill the slots from 0 without a gap. Prices of 20, -1, 40 give the indexes
    // 0, 2, and the comparison fails at k = 1.
    for (size_t k = 0; k < machines.size(); ++k) EXPECT_EQ(machines[k], static_cast<int>(k)) << "machine pads from 0";
    for (size_t k = 0; k < desks.size(); ++k) EXPECT_EQ(desks[k], static_cast<int>(k)) << "desk pads from 0";
    EXPECT_EQ(m.unlockData.workerUnlockPay > 0, plan[i].staff);
    EXPECT_EQ(m.unlockData.waiterUnlockPay > 0, plan[i].staff);
    if (!plan[i].staff) {
      EXPECT_EQ(m.unlockData.workerUnlockPay, -1);
    }

    std::string seq = Sequence(m);
    // An empty text in the plan means that the order is free, so only a map with a fixed sequence
    // is compared literally and then left. The rules below apply to the others.
    if (*plan[i].sequence) {
      EXPECT_EQ(seq, plan[i].sequence);
      continue;
    }
    // Every priced pad once, each kind in index order, starting with a
    // machine and a desk, never two machines in a row.
    std::string expectMachines, expectDesks, gotMachines, gotDesks;
    // The expected texts are built from the priced pads, so three machines give "M0M1M2".
    // Comparing whole strings catches a missing entry, a repeated one and a wrong order in a
    // single step.
    for (int k : machines) expectMachines += "M" + std::to_string(k);
    for (int k : desks) expectDesks += "D" + std::to_string(k);
    bool lastMachine = false, twoMachines = false;
    // Everything that is not a machine is gathered in the desk text, so a stray entry of another
    // kind shows up as a surplus D. The flag lastMachine remembers only the entry just before,
    // which is enough to notice two machines in a row.
    for (const auto& e : m.unlockConfig.config) {
      bool isMachine = e.kind == UnlockKind::Machine;
      (isMachine ? gotMachines : gotDesks) += (isMachine ? "M" : "D") + std::to_string(e.index);
      twoMachines = twoMachines || (isMachine && lastMachine);
      lastMachine = isMachine;
    }
    EXPECT_EQ(gotMachines, expectMachines) << seq;
    EXPECT_EQ(gotDesks, expectDesks) << seq;
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // the prefix. The same idiom is used for the next-map prices.
    EXPECT_EQ(seq.rfind("M0 D0", 0), 0u) << seq;
    EXPECT_FALSE(twoMachines) << seq;
  }
}

TEST_F(ContentTest, PricesStartCheapAndRiseGently) {
  const auto& first = matter->allMap[0];
  // Looks at the first two entries of the opening map's reveal order, which the plan above fixes
  // as M0 and D0. With each priced from 10 to 20, the player needs at most 40 coins for both.
  for (size_t k = 0; k < 2; ++k) {
    const auto& e = first.unlockConfig.config[k];
    int price = matter->CheckUnlockPay(0, e.kind, e.index);
    EXPECT_GE(price, 10);
    EXPECT_LE(price, 20);
  }
  int previousFirstDesk = 0;
  for (size_t i = 0; i < matter->allMap.size(); ++i) {
    const auto& u = matter->allMap[i].unlockData;
    // Accepts prices that never fall, reading up to the first -1. Prices of 10, 10, 25, -1 pass
    // because equal neighbours are allowed, and 25, 20 fails. An empty list or one that begins
    // with -1 passes as well.
    auto rising = [](const std::vector<int>& prices) {
      int last = 0;
      for (int p : prices) {
        if (p == -1) break;
        if (p < last) return false;
        last = p;
      }
      return true;
    };
    EXPECT_TRUE(rising(u.allDeskUnlockPay)) << "map " << i;
    EXPECT_TRUE(rising(u.allMachineUnlockPay)) << "map " << i;
    EXPECT_GE(u.allDeskUnlockPay[0], previousFirstDesk) << "map " << i;
    // Carried over to the next map, so the first desk may cost the same from one map to the next
    // but never less.
    previousFirstDesk = u.allDeskUnlockPay[0];
  }
}

// Coins do not carry over to a new map, and nothing earns before a machine
// and a desk are open: the starting pile must pay for the first of each in
// the reveal sequence, or a fresh map can never get going.
TEST_F(ContentTest, EveryStartingPilePaysForTheFirstMachineAndDesk) {
  for (size_t i = 0; i < matter->allMap.size(); ++i) {
    const auto& m = matter->allMap[i];
    int machine = -1, desk = -1;
    for (const auto& e : m.unlockConfig.config) {
      // Binds to whichever of the two prices this entry would fill. Staff entries bind to the desk
      // price too, but the condition below keeps them from writing it. The value -1 means not
      // found yet, so only the first machine and the first desk are priced.
      int& first = e.kind == UnlockKind::Machine ? machine : desk;
      if (first < 0 && (e.kind == UnlockKind::Machine || e.kind == UnlockKind::Desk))
        first = matter->CheckUnlockPay(static_cast<int>(i), e.kind, e.index);
    }
    // Both must have been found before they are added up. With -1 still in place for one of them,
    // the sum would come out too low and the comparison with the starting pile would prove
    // nothing.
    ASSERT_GE(machine, 0) << "map " << i;
    ASSERT_GE(desk, 0) << "map " << i;
    EXPECT_GE(m.giveCoin, machine + desk) << "map " << i;
  }
}

// The online defaults are taken from these prices at start-up (GameManagerTest).
TEST_F(ContentTest, NextMapPricesAreTheDesignsOwn) {
  std::string prices;
  // Joins the prices with commas so that one comparison covers their order and values. The
  // expected text names four of the five maps, which leaves the price of the last one open.
  for (const auto& m : matter->allMap) prices += (prices.empty() ? "" : ",") + std::to_string(m.needCoin);
  EXPECT_EQ(prices.rfind("70,300,450,600", 0), 0u) << prices;
}

// The online step sets seven dishes' values 3 s into every scene, to the
// built-in GoodsData without remote values: the configuration says the same,
// so a scene pays one price from its start and no edit here is lost there.
TEST_F(ContentTest, OnlineDishValuesAreTheBuiltInOnes) {
  std::string table;
  for (const auto& [k, v] : PXNParams::OnlineParamDic())
    if (k == "GoodsData") table = PXNParams::Text(v);
  EXPECT_EQ(table, "3,3,3,3,3,3,3");
  std::string values;
  for (AllGoodsKind k : {AllGoodsKind::KFC, AllGoodsKind::Sushi, AllGoodsKind::MilkTea, AllGoodsKind::Sandwich,
                         AllGoodsKind::Beer, AllGoodsKind::Juice, AllGoodsKind::Noodles}) {
    const AllGoods* g = matter->CheckGood(k);
    ASSERT_NE(g, nullptr) << EnumName(k);
    values += (values.empty() ? "" : ",") + std::to_string(g->sellNum);
  }
  EXPECT_EQ(values, table);
}

TEST_F(ContentTest, PilesPickupsAndPartiesFit) {
  for (size_t i = 0; i < matter->allMap.size(); ++i) {
    const auto& m = matter->allMap[i];
    EXPECT_GE(m.giveCoin, 2) << i;
    // No boost pick-ups on the first two maps: the first is the tutorial's,
    // and the second has the one-time free coin gift the tutorial shows.
    // Later maps place a few a scene (more would push the built-in player's
    // pacing out of its windows).
    if (i < 2) {
      EXPECT_EQ(m.addCoinNum + m.doubleCoinNum + m.moreTakeNum, 0) << i;
    } else {
      EXPECT_GE(m.doubleCoinNum, 1) << i;
      EXPECT_LE(m.addCoinNum + m.doubleCoinNum + m.moreTakeNum, 5) << i;
    }
    EXPECT_GE(m.MaxNPC, 2) << i;
    EXPECT_LE(m.MaxNPC - 1, kDeskSeats) << i;
  }
  EXPECT_FLOAT_EQ(matter->takeTime, 0.15f);
  EXPECT_GT(matter->tipMinDis, 0);
  EXPECT_LT(matter->tipMinDis, matter->tipMaxDis);
}

TEST_F(ContentTest, GoodsCatalogueHoldsEveryKindWithItsOwnModel) {
  // Walks the enum by number, which relies on its values running from 0 without gaps. A kind added
  // to the enum is therefore demanded of the catalogue without any change here.
  for (size_t k = 0; k < EnumCount<AllGoodsKind>(); ++k) {
    auto kind = static_cast<AllGoodsKind>(k);
    const AllGoods* g = matter->CheckGood(kind);
    ASSERT_NE(g, nullptr) << EnumName(kind);
    // Reads the prefab as plain JSON and looks only at the components on its root, so no engine is
    // needed. The Goods component must name the same kind as the catalogue entry; a model reused
    // for another kind without changing that name fails.
    const json* prefab = pm::Resources::LoadJson(g->body.path);
    ASSERT_NE(prefab, nullptr) << g->body.path;
    bool tagged = false;
    for (const auto& c : prefab->value("components", json::array()))
      tagged = tagged || (c["type"] == "Goods" && c["kind"] == EnumName(kind));
    EXPECT_TRUE(tagged) << g->body.path << " carries Goods of its kind";
    EXPECT_EQ(g->headIma.name, "icon:" + EnumName(kind));
  }
  // The dish kinds whose value is set online are sold for something.
  for (auto k : {AllGoodsKind::KFC, AllGoodsKind::Sushi, AllGoodsKind::MilkTea, AllGoodsKind::Sandwich,
                 AllGoodsKind::Beer, AllGoodsKind::Juice, AllGoodsKind::Noodles, AllGoodsKind::bigDumpling})
    EXPECT_GT(matter->CheckGood(k)->sellNum, 0) << EnumName(k);
}

TEST_F(ContentTest, LevelListsEndAtTheirTopLevel) {
  // Checks that every level but the last has a price for the next one and that the last has 0.
  // Upgrade prices of 50, 120, 0 describe three levels. A fatal failure returns from this lambda
  // only, so the remaining lists are still checked.
  auto check = [](const char* name, const auto& list) {
    ASSERT_GE(list.size(), 2u) << name;
    for (size_t i = 0; i + 1 < list.size(); ++i) EXPECT_GT(list[i].upPay, 0) << name << "[" << i << "]";
    EXPECT_EQ(list.back().upPay, 0) << name;
  };
  check("allPlayerConfig", matter->allPlayerConfig);
  check("allWorkerConfig", matter->allWorkerConfig);
  check("allWaiterConfig", matter->allWaiterConfig);
  check("allTruckConfig", matter->allTruckConfig);
  // Covers the level list of every machine kind by number, so a new kind needs a list of at least
  // two levels before this passes.
  for (size_t k = 0; k < EnumCount<AllMachineKind>(); ++k)
    check(EnumName(static_cast<AllMachineKind>(k)).c_str(), *matter->MachineLevels(static_cast<AllMachineKind>(k)));
  check("WheatFarmConfig", matter->WheatFarmConfig);
  check("ChickenFarmConfig", matter->ChickenFarmConfig);
  check("OrangeFarmConfig", matter->OrangeFarmConfig);
  check("FishFarmConfig", matter->FishFarmConfig);
  check("CowFarmConfig", matter->CowFarmConfig);
  // The first tutorial upgrade is paid from the first map's takings.
  EXPECT_LE(matter->bigDumpling_MachineConfig[0].upPay, matter->allMap[0].needCoin);
}

TEST_F(ContentTest, SkinsStartWithTheFreeOneAndAllowAnOffer) {
  ASSERT_GE(matter->allSkin.size(), 6u);
  EXPECT_EQ(matter->allSkin[0].id, "Skin_1");
  int ad = 0, rock = 0;
  // Starts at 1 because the first skin is the free one and has no price to check. Any skin that is
  // not of the ad kind is counted under rock.
  for (size_t i = 1; i < matter->allSkin.size(); ++i) {
    const auto& s = matter->allSkin[i];
    EXPECT_GT(s.value, 0) << s.id;
    (s.kind == SkinKind::ad ? ad : rock)++;
  }
  EXPECT_GE(ad, 1);
  EXPECT_GE(rock, 2);
}

TEST_F(ContentTest, PrizeTableCanAlwaysFillAndDrawTheWheel) {
  // Sorts the prizes into cash and everything else. Cash entries are only counted, since the check
  // in the loop applies to the other prizes alone. Skins are counted within the others, not beside
  // them.
  int cash = 0, other = 0, skins = 0;
  for (const auto& p : matter->allLuckPrice) {
    if (p.kind == AllLuckKind::Money) {
      ++cash;
      continue;
    }
    ++other;
    skins += p.kind == AllLuckKind::Skin;
    EXPECT_GT(p.pr, 0) << EnumName(p.kind) << " " << p.value;
  }
  EXPECT_GE(cash, 2);
  EXPECT_GE(other, 4);
  // Any four other prizes include one that is not a skin, so a draw never comes up empty.
  EXPECT_LE(skins, 3);
}

TEST_F(ContentTest, EveryTermTheGameShowsIsTranslated) {
  pm::Localization loc;
  ASSERT_TRUE(loc.Load());
  std::vector<std::string> terms(GameTerms::All().begin(), GameTerms::All().end());
  // The prize tips come from the configuration and not from the code's own list of terms, so they
  // are added here. A new prize therefore needs its tip in both languages.
  for (const auto& c : matter->allLuckConfig) terms.push_back(c.tips);
  for (const auto& t : terms)
    for (auto l : {pm::Language::English, pm::Language::Chinese}) {
      EXPECT_TRUE(loc.Has(t, l)) << t;
      EXPECT_FALSE(loc.Get(t, l).empty()) << t;
    }
  // The amount goes where the "*" is.
  for (const char* t : {"Luck12", "PayPal_1"})
    for (auto l : {pm::Language::English, pm::Language::Chinese})
      EXPECT_NE(loc.Get(t, l).find('*'), std::string::npos) << t;
  for (const auto& c : matter->allLuckConfig) {
    // These three kinds pay out a number. The comparison below works in both directions: their
    // English text must contain the star, and the text of any other prize must not, or the player
    // would see a bare star.
    bool amount = c.kind == AllLuckKind::Rock || c.kind == AllLuckKind::Coin || c.kind == AllLuckKind::Money;
    EXPECT_EQ(loc.Get(c.tips, pm::Language::English).find('*') != std::string::npos, amount) << c.tips;
  }
}

TEST_F(ContentTest, SoundRecipesAreRealSounds) {
  // Collects pointers into matter, which outlives this list. A sound field added to Matter has to
  // be added here by hand to be checked, whereas the dance tracks are picked up from their own
  // list.
  std::vector<const SoundRef*> sounds = {&matter->ToastAudio,
                                         &matter->BtnAudio,
                                         &matter->payCoinAudio,
                                         &matter->takeCoinAudio,
                                         &matter->takeGoodAudio,
                                         &matter->putGoodAudio,
                                         &matter->throwGoodAudio,
                                         &matter->BigChickenRunAudio,
                                         &matter->BigChickenSayAudio,
                                         &matter->BigChickenIdleAudio,
                                         &matter->SmallChickenWalkAudio,
                                         &matter->takeMoneyAudio,
                                         &matter->BGM};
  for (const auto& d : matter->allDanceBGM) sounds.push_back(&d);
  EXPECT_FALSE(matter->allDanceBGM.empty());
  // A recipe is one voice or several tracks of voices; each voice plays notes.
  auto voiceOk = [](const json& v) {
    if (!v.contains("wave") || !v["notes"].is_array() || v["notes"].empty()) return false;
    // Each note is an array whose second entry must be a number above 0. The first entry is left
    // unchecked, and further entries are allowed. A note with only one entry is refused before its
    // second is read.
    for (const auto& n : v["notes"])
      if (!n.is_array() || n.size() < 2 || !n[1].is_number() || n[1].get<double>() <= 0) return false;
    return true;
  };
  for (const SoundRef* s : sounds) {
    const json* r = pm::Resources::LoadJson(s->path);
    ASSERT_NE(r, nullptr) << s->path;
    ASSERT_TRUE(r->is_object()) << s->path;
    EXPECT_GT(r->value("volume", 0.0), 0) << s->path;
    // A recipe with tracks is judged track by track, and the recipe itself need not be a voice.
    // Without tracks, the recipe object must be a voice. The volume is read from the top level in
    // both cases.
    if (r->contains("tracks")) {
      ASSERT_TRUE((*r)["tracks"].is_array() && !(*r)["tracks"].empty()) << s->path;
      for (const auto& t : (*r)["tracks"]) EXPECT_TRUE(voiceOk(t)) << s->path;
    } else {
      EXPECT_TRUE(voiceOk(*r)) << s->path;
    }
  }
}

// "#RRGGBB": the shipped models carry no alpha.
bool IsRgbHex(const std::string& s) {
  // The length is tested first, so "#FFF" and an eight-digit colour with alpha are both refused.
  // The cast to unsigned char is needed because isxdigit is undefined for negative values, which a
  // plain char can hold.
  return s.size() == 7 && s[0] == '#' &&
         std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// Every model piece names a primitive and a colour.
void CheckMeshes(const json& node, const std::string& file, const std::string& where) {
  // Walks the model tree depth first and reports failures without stopping, so one run lists every
  // bad piece of a file. A renderer without a mesh or colour reads as an empty string, which
  // neither test accepts.
  static const std::set<std::string> meshes = {"box", "roundedBox", "cylinder", "sphere", "cone", "capsule", "plane"};
  for (const auto& c : node.value("components", json::array()))
    if (c.value("type", "") == "MeshRenderer") {
      EXPECT_TRUE(meshes.count(c.value("mesh", ""))) << file << " " << where;
      EXPECT_TRUE(IsRgbHex(c.value("color", ""))) << file << " " << where;
    }
  // Counts every child, named or not, because the fallback name is computed before the lookup. An
  // unnamed second child is therefore reported as "/1", its position in the list.
  size_t i = 0;
  for (const auto& ch : node.value("children", json::array()))
    CheckMeshes(ch, file, where + "/" + ch.value("name", std::to_string(i++)));
}

TEST_F(ContentTest, PrefabsAreWellFormedModels) {
  size_t files = 0;
  for (auto& e : fs::recursive_directory_iterator(fs::path(PANMIRE_ASSETS) / "prefabs")) {
    if (e.path().extension() != ".json") continue;
    std::ifstream in(e.path());
    // With exceptions turned off, a syntax error yields a discarded value instead of a throw, so
    // the assertion can name the broken file.
    json j = json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << e.path();
    ASSERT_TRUE(j.is_object()) << e.path();
    CheckMeshes(j, e.path().string(), j.value("name", ""));
    ++files;
  }
  // Without a lower bound, a directory with no prefabs would pass, since the loop would have
  // nothing to check.
  EXPECT_GT(files, 40u);
}

TEST_F(ContentTest, EveryTemplateInstantiates) {
  pm::Engine engine;
  pm::RegisterPlatformComponents();
  RegisterGameComponents();
  if (!pm::ComponentRegistry::Has("MeshRenderer")) GTEST_SKIP() << "no MeshRenderer component in this build yet";
  // Gathers every prefab the configuration refers to, so a reference that cannot be built fails
  // here and not in the middle of play. Single references are listed by hand, and a new one in
  // Matter must be added. The last loop uses EXPECT, so all broken paths are reported together.
  std::vector<const PrefabRef*> refs = {&matter->player,     &matter->giveCoin,   &matter->coinRG,   &matter->coin,
                                        &matter->deskHeadUI, &matter->toastUI,    &matter->tipsUI,   &matter->Fly_Money,
                                        &matter->addCoin,    &matter->doubleCoin, &matter->moreTake, &matter->eatSpeed,
                                        &matter->dealSpeed};
  for (const auto& g : matter->AllGoods) refs.push_back(&g.body);
  for (const auto& s : matter->allSkin) {
    refs.push_back(&s.GameBody);
    refs.push_back(&s.UIBody);
  }
  for (const auto& n : matter->npc) refs.push_back(&n);
  for (const auto& n : matter->VIPNpc) refs.push_back(&n);
  for (const auto& m : matter->allMap) refs.push_back(&m.map);
  for (const PrefabRef* r : refs) EXPECT_NE(r->Instantiate(), nullptr) << r->path;
}

// Whether world point `p` lies inside a box volume (its height ignored: AI
// points stand on the floor under the box).
bool Inside(const pm::Collider* volume, const pm::Vector3& p) {
  // Works in the volume's own space, so a rotated box is measured correctly. With a size of 2 by 4
  // around a centre at 0, the point (1, -2) lies on the edge and counts as inside, while (1.1, 0)
  // does not. A collider that is not a box, or a null one, gives false.
  auto* box = dynamic_cast<const pm::BoxCollider*>(volume);
  if (!box) return false;
  pm::Vector3 local = volume->node()->InverseTransformPoint(p) - box->center.get();
  pm::Vector3 size = box->size.get();
  return std::fabs(local.x) <= size.x / 2 && std::fabs(local.z) <= size.z / 2;
}

// A machine as carriers, staff and the map need it: its three volumes tagged
// and triggers, the AI spots inside the volumes they serve, slots for both
// stacks, the pad's marker and labels, the signs and effects, goods the
// catalogue holds.
void CheckMachine(const Machine& m, const Matter& matter, const std::string& what) {
  // Serves both the loose prefabs and the machines placed in maps, so what names the one at hand.
  // A fatal failure leaves only this function, and the caller goes on with its next machine.
  SCOPED_TRACE(what);
  struct Volume {
    const pm::Collider* c;
    const char* tag;
  } volumes[] = {
      {m.inCollider.get(), "Machine"}, {m.outCollider.get(), "MachineOut"}, {m.payCollider.get(), "MachineUp"}};
  // The null check is fatal because the next line dereferences the collider. The tag tells a
  // carrier which of the machine's three volumes it has entered, so a swapped tag would turn an
  // upgrade pad into a stack.
  for (const auto& v : volumes) {
    ASSERT_NE(v.c, nullptr) << v.tag;
    EXPECT_EQ(v.c->node()->tag, v.tag);
    EXPECT_TRUE(v.c->isTrigger) << v.tag;
  }
  ASSERT_TRUE(m.AIGoodPos && m.AIOutGoodPos);
  EXPECT_TRUE(Inside(m.inCollider.get(), m.AIGoodPos->position()));
  EXPECT_TRUE(Inside(m.outCollider.get(), m.AIOutGoodPos->position()));
  EXPECT_FALSE(m.rawPos.empty());
  EXPECT_FALSE(m.outPos.empty());
  EXPECT_TRUE(m.rawNode && m.outNode && m.TipNode && m.allUI && m.canUpNode && m.maxNode && m.payNumLab &&
              m.levelNumLab && m.goodNumLab && m.eff && m.meshNode && m.canUpAni && m.effNode && m.headIma &&
              m.rawHeadIma);
  EXPECT_NEAR(m.meshNode->localScale().x, Machine::kMeshScale, 1e-4) << "the model rests where the appear pop ends";
  EXPECT_NE(matter.CheckGood(m.rawKind), nullptr);
  EXPECT_NE(matter.CheckGood(m.outKind), nullptr);
  // Only machines that move their goods along a path have these three points, so for any other
  // machine the cast gives null and nothing is asked.
  if (auto* path = dynamic_cast<const PathMachine*>(&m)) EXPECT_TRUE(path->startPos && path->changePos && path->endPos);
}

TEST_F(ContentTest, EveryMachineKindHasAPrefabThatWorks) {
  pm::Engine engine;
  pm::RegisterPlatformComponents();
  RegisterGameComponents();
  // The kinds with their own sequence cook through their own class.
  auto classOf = [](const Machine& m) -> std::string {
    // Names the kind that the machine's class was written for, or gives an empty string when it
    // has none of its own. The caller compares only non-empty names, so a machine without a
    // special class may be of any kind here.
    if (dynamic_cast<const MachineForKFC*>(&m)) return "KFC_Machine";
    if (dynamic_cast<const MachineForJuice*>(&m)) return "Juice_Machine";
    if (dynamic_cast<const MachineForSushi*>(&m)) return "Sushi_Machine";
    if (dynamic_cast<const MachineForBigDumpling*>(&m)) return "BigDumpling_Machine";
    return "";
  };
  std::set<std::string> kinds;
  // Reads one directory level and takes each file's stem as the prefab name. MachineBase is passed
  // over, so it is neither checked nor counted as a kind.
  for (auto& e : fs::directory_iterator(fs::path(PANMIRE_ASSETS) / "prefabs/floor/machines")) {
    std::string name = e.path().stem().string();
    if (name == "MachineBase") continue;
    pm::Node* root = pm::Resources::Instantiate("prefabs/floor/machines/" + name);
    ASSERT_NE(root, nullptr) << name;
    Machine* m = root->GetComponent<Machine>();
    ASSERT_NE(m, nullptr) << name;
    std::string kind = EnumName(m->machineKind);
    EXPECT_TRUE(kinds.insert(kind).second) << "two prefabs for " << kind;
    std::string special = classOf(*m);
    if (!special.empty()) EXPECT_EQ(special, kind) << name;
    CheckMachine(*m, *matter, name);
    engine.DestroyNow(root);
  }
  // The insertions above rule out two prefabs for one kind, so an equal count here means that
  // every kind has exactly one.
  EXPECT_EQ(kinds.size(), EnumCount<AllMachineKind>());
  for (const char* k : {"KFC_Machine", "Juice_Machine", "Sushi_Machine", "BigDumpling_Machine"})
    EXPECT_TRUE(kinds.count(k)) << k;
}

// Every point of a map that the avatar or staff walk to: its own spots, the
// stations' pads and AI standing points, the pickup spots. Once the desks are
// open their pads are gone (the tables stand there).
std::vector<std::pair<const char*, pm::Node*>> StandingPoints(const Map& m, bool desksOpen = false) {
  // Each node is paired with a label for the failure message. The nodes belong to the map, so the
  // list must not be used after the map is destroyed.
  std::vector<std::pair<const char*, pm::Node*>> reach = {{"avatar upgrade pad", m.payCollider->node()},
                                                          {"waste bin AI spot", m.throwAIPos.get()},
                                                          {"coin pile", m.giveCoin.get()}};
  if (m.allNextLevelNode) reach.push_back({"next-map pad", m.allNextLevelNode.get()});
  for (size_t k = 0; k < m.machines.size(); ++k) {
    Machine* mc = m.machines[k].get();
    reach.push_back({"machine input spot", mc->AIGoodPos.get()});
    reach.push_back({"machine output spot", mc->AIOutGoodPos.get()});
    reach.push_back({"machine upgrade pad", mc->payCollider->node()});
    // The list lengths are compared in another test, so this guard keeps a map with fewer pads
    // than machines from being read past its end.
    if (k < m.machinesUnlock.size()) reach.push_back({"machine pad", m.machinesUnlock[k]->node()});
  }
  if (!desksOpen)
    for (const auto& pad : m.desksUnlock) reach.push_back({"desk pad", pad->node()});
  for (const auto* list : {&m.workersUnlock, &m.waitersUnlock})
    for (const auto& pad : *list) reach.push_back({"staff pad", pad->node()});
  for (const auto& w : m.workers) {
    reach.push_back({"worker", w->node()});
    reach.push_back({"worker upgrade pad", w->payCollider->node()});
  }
  for (const auto& w : m.waiters) {
    reach.push_back({"waiter", w->node()});
    reach.push_back({"waiter upgrade pad", w->payCollider->node()});
  }
  if (m.truck) {
    reach.push_back({"truck stack spot", m.truck->AIPos.get()});
    reach.push_back({"truck upgrade pad", m.truck->payCollider->node()});
  }
  for (auto* spots : {&m.allCoinAddPos, &m.allDoubleAddPos, &m.allMoreTakePos})
    for (auto& s : *spots) reach.push_back({"pickup spot", s.get()});
  for (auto& farm : m.farms) {
    reach.push_back({"farm pad", farm->payCollider->node()});
    // The two casts are independent of each other. A farm that is both fed and milked adds both
    // spots, and a plain field adds only its pad.
    if (auto* fed = dynamic_cast<FedFarm*>(farm.get())) reach.push_back({"farm feeding spot", fed->AIGoodPos.get()});
    if (auto* cows = dynamic_cast<FarmForCow*>(farm.get())) reach.push_back({"milk spot", cows->AIOutGoodPos.get()});
  }
  return reach;
}

// Every map is a prefab whose root holds its Map: lists paired, the spots of
// the avatar and the next-map change in place, and everything the avatar and
// staff must reach on one walkable floor.
TEST_F(ContentTest, MapsHoldTheirSpotsOnOneWalkableFloor) {
  EachMap([&](size_t i, Map* m) {
    EXPECT_EQ(m->mapIndex, static_cast<int>(i));
    EXPECT_EQ(m->machines.size(), m->machinesUnlock.size());
    EXPECT_EQ(m->desks.size(), m->desksUnlock.size());
    EXPECT_EQ(m->workers.size(), m->workersUnlock.size());
    EXPECT_EQ(m->waiters.size(), m->waitersUnlock.size());
    EXPECT_LE(m->machines.size(), 3u);
    EXPECT_LE(m->farms.size(), 3u);
    for (auto* spot : {m->PlayerPos.get(), m->TipNode.get(), m->allUI.get(), m->ThrowTipsNode.get(),
                       m->ThrowAllUI.get(), m->throwAIPos.get(), m->giveCoin.get(), m->NPCNode.get(), m->KillNode.get(),
                       m->camStayPos.get(), m->lockNode.get()})
      EXPECT_NE(spot, nullptr);
    EXPECT_TRUE(m->payNumLab && m->levelNumLab && m->canUpNode && m->maxNode && m->addPowerNode && m->addSpeedNode &&
                m->canUpAni && m->doorAni && m->nextLevelEff);
    for (auto* spots : {&m->allCoinAddPos, &m->allDoubleAddPos, &m->allMoreTakePos}) EXPECT_FALSE(spots->empty());
    ASSERT_TRUE(m->payCollider);
    EXPECT_EQ(m->payCollider->node()->tag, "PlayerUp");
    EXPECT_TRUE(m->payCollider->isTrigger);
    pm::Node* bin = m->ThrowAllUI->parent();
    EXPECT_EQ(bin->tag, "Throw");
    // With five maps, only index 4 is the last. The pad's presence is checked in both directions:
    // missing on the last map, and present with its tag and labels on the others.
    bool last = i + 1 == matter->allMap.size();
    // The last map has no next map to pay for.
    EXPECT_EQ(m->allNextLevelNode.get() == nullptr, last);
    if (!last) {
      EXPECT_EQ(m->allNextLevelNode->tag, "NextLevel");
      EXPECT_TRUE(m->allUINextLevel && m->TipNodeNextLevel && m->payNumNextLevelLab);
    }
    // Collider positions are brought up to date before the grid is baked, since the map has only
    // just been instantiated. The default settings are used here and in the desk test, so both
    // judge the same kind of floor.
    pm::PhysicsWorld::Get().SyncTransforms();
    pm::NavGrid grid = pm::NavGrid::Bake(m->NavBounds(), pm::NavGrid::Settings{});
    ASSERT_TRUE(grid.OnWalkable(m->PlayerPos->position()));
    // The region under the avatar's spawn point is the yardstick. A spot on a walkable patch that
    // is cut off by a wall lies in another region and fails below, although the patch itself can
    // be stood on.
    int floor = grid.Region(grid.CellAt(m->PlayerPos->position()));
    // Machines sit at their place in the list, each with its own pad; desk pads likewise.
    for (size_t k = 0; k < m->machines.size(); ++k) {
      Machine* mc = m->machines[k].get();
      Unlock* pad = m->machinesUnlock[k].get();
      EXPECT_EQ(mc->dataIndex, static_cast<int>(k));
      EXPECT_EQ(pad->kind, UnlockKind::Machine);
      EXPECT_EQ(pad->index, static_cast<int>(k));
      EXPECT_EQ(pad->node()->tag, "Unlock");
      CheckMachine(*mc, *matter, "machine " + std::to_string(k));
    }
    for (size_t k = 0; k < m->desksUnlock.size(); ++k) {
      Unlock* pad = m->desksUnlock[k].get();
      EXPECT_EQ(pad->kind, UnlockKind::Desk);
      EXPECT_EQ(pad->index, static_cast<int>(k));
      EXPECT_EQ(pad->node()->tag, "Unlock");
    }
    // Desks count as closed here, so their pads are included and must be reachable for the player
    // to buy them. The desk test repeats the walk with the tables in place.
    auto reach = StandingPoints(*m);
    for (auto& [what, n] : reach) {
      pm::Vector3 p = n->position();
      EXPECT_TRUE(grid.OnWalkable(p) && grid.Region(grid.CellAt(p)) == floor) << what << " " << n->Path();
    }
  });
}

// The machines of each map in index order, its desks, and whether it has a
// VIP desk; each desk pad lies under its desk and each machine pad in front of
// its machine, where the station rises.
TEST_F(ContentTest, MapsHoldThePlannedMachinesAndDesks) {
  using K = AllMachineKind;
  struct Plan {
    std::vector<AllMachineKind> machines;
    size_t desks;
    bool vip;
  } plan[] = {{{K::BigDumpling_Machine}, 4, false},
              {{K::Juice_Machine, K::KFC_Machine}, 4, false},
              {{K::Noodles_Machine, K::Sushi_Machine, K::BigDumpling_Machine}, 6, true},
              {{K::MilkTea_Machine, K::Sandwich_Machine, K::Juice_Machine}, 8, true},
              {{K::KFC_Machine, K::Sushi_Machine, K::Noodles_Machine}, 8, true}};
  // The callback indexes the plan by map number, so the sizes must agree before it runs. A sixth
  // map needs a row here and in the other plans.
  ASSERT_EQ(matter->allMap.size(), std::size(plan));
  EachMap([&](size_t i, Map* m) {
    ASSERT_EQ(m->machines.size(), plan[i].machines.size());
    for (size_t k = 0; k < m->machines.size(); ++k) {
      EXPECT_EQ(m->machines[k]->machineKind, plan[i].machines[k]) << k;
      // Compares full distances, height included, and allows anything under 3 units because the
      // pad lies in front of the machine. Desks are compared on the ground plane alone and to
      // within 0.01, as the table rises exactly over its pad.
      pm::Vector3 away = m->machinesUnlock[k]->node()->position() - m->machines[k]->node()->position();
      EXPECT_LT(glm::length(away), 3.0f) << "machine pad " << k << " is not at its machine";
    }
    ASSERT_EQ(m->desks.size(), plan[i].desks);
    for (size_t k = 0; k < m->desks.size(); ++k) {
      pm::Vector3 away = m->desksUnlock[k]->node()->position() - m->desks[k]->node()->position();
      EXPECT_LT(glm::length(glm::vec2(away.x, away.z)), 0.01f) << "desk pad " << k << " is not under its desk";
    }
    EXPECT_EQ(m->VIPDesk.get() != nullptr, plan[i].vip);
    EXPECT_EQ(m->workers.size(), i == 0 ? 0u : 1u);
    EXPECT_EQ(m->waiters.size(), i == 0 ? 0u : 1u);
    EXPECT_EQ(m->truck.get() != nullptr, plan[i].vip) << "the maps with a VIP desk have a truck";
  });
}

// A carrier reads the station's index from the name of the volume it stands
// in: every station volume of every map names the station's place in its list
// ("-1" the VIP desk), and lies on that station.
TEST_F(ContentTest, EveryStationVolumeIsNamedWithItsPlaceInTheMapsList) {
  EachMap([&](size_t i, Map* m) {
    // Turns a list of handles into nodes. An empty handle stays as null instead of being dropped,
    // because the position in this list is the index that the volume's name has to match.
    auto nodes = [](const auto& list) {
      std::vector<pm::Node*> out;
      for (const auto& h : list) out.push_back(h ? h->node() : nullptr);
      return out;
    };
    // A staff member's pad stands beside its walking body, under its home.
    auto homes = [&nodes](const auto& list) {
      std::vector<pm::Node*> out = nodes(list);
      for (auto& n : out) n = n ? n->parent() : nullptr;
      return out;
    };
    // Kept apart from the table below because the lookup compares against it: the index -1 is
    // accepted only for the kind whose stations are the desks, and only if the map has a VIP desk.
    std::vector<pm::Node*> desks = nodes(m->desks);
    struct Kind {
      std::vector<const char*> tags;
      std::vector<pm::Node*> stations;
    } kinds[] = {{{"Machine", "MachineOut", "MachineUp"}, nodes(m->machines)},
                 {{"Desk"}, desks},
                 {{"FarmUp", "FarmRaw_Chicken", "FarmRaw_Fish", "FarmRaw_Cow", "FarmOut_Cow"}, nodes(m->farms)},
                 {{"WorkerUp"}, homes(m->workers)},
                 {{"WaiterUp"}, homes(m->waiters)}};
    std::vector<pm::Collider*> all;
    // The search must take in hidden nodes, because desks start out inactive and their volumes are
    // counted at the end.
    m->node()->GetComponentsInChildren(all, true);
    size_t named = 0;
    for (pm::Collider* c : all) {
      if (!c->isTrigger) continue;
      for (const Kind& k : kinds)
        for (const char* tag : k.tags) {
          if (c->node()->tag != tag) continue;
          ++named;
          const std::string& name = c->node()->name;
          SCOPED_TRACE(c->node()->Path());
          int index = 0;
          // The whole name must be a number. "3" and "-1" are read to the end, "3b" stops early at
          // the b, and an empty name gives an error code.
          auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
          ASSERT_TRUE(ec == std::errc() && end == name.data() + name.size()) << "not an index: " << name;
          pm::Node* station = nullptr;
          if (index >= 0 && index < static_cast<int>(k.stations.size()))
            station = k.stations[index];
          else if (index == -1 && k.stations == desks && m->VIPDesk)
            station = m->VIPDesk->node();
          ASSERT_NE(station, nullptr) << "no station " << index << " in the list";
          bool below = false;
          // Climbs from the volume to the root and starts at the volume's own node, because a desk
          // carries its volume itself while a machine's volumes lie on nodes below it.
          for (pm::Node* n = c->node(); n && !below; n = n->parent()) below = n == station;
          EXPECT_TRUE(below) << "the volume of station " << index << " lies elsewhere";
        }
    }
    // Guards against a map whose volumes have lost their tags, which the loop would pass over in
    // silence. Each machine has three volumes, each desk one and each farm at least its pad, so
    // the first map with 1 machine, 4 desks and 1 farm needs 3 + 4 + 1 = 8.
    EXPECT_GE(named, 3 * m->machines.size() + m->desks.size() + m->farms.size());
  });
}

// Who stands at a hand-over spot: how near it they stop and how wide they
// are (the physics reports a volume while the body overlaps it).
struct Carrier {
  const char* who;
  float stop;    // the arrival distance from the spot
  float radius;  // of the body
};

// The distance on the floor from `p` to a box volume's footprint; 0 inside.
float FloorDistance(pm::Collider& volume, const pm::Vector3& p) {
  const pm::WorldShape& box = volume.worldShape();
  pm::Vector3 local = box.ToBoxSpace(p);
  return std::hypot(std::max(std::fabs(local.x) - box.half.x, 0.0f), std::max(std::fabs(local.z) - box.half.z, 0.0f));
}

// The first trigger volume tagged `tag` at or under `station`.
pm::Collider* VolumeTagged(pm::Node& station, const std::string& tag) {
  std::vector<pm::Collider*> all;
  station.GetComponentsInChildren(all, true);
  for (pm::Collider* c : all)
    if (c->isTrigger && c->node()->tag == tag) return c;
  return nullptr;
}

// Wherever a carrier stops at a spot where items change hands (anywhere
// within its arrival distance of it), it stands inside the volume the spot
// serves and touches no other station's volume: every volume it stands in
// shares one hand-over cadence, so a pad beside the truck's stack could take
// every tick and the stack would hand out nothing. The carriers are the
// avatar as the built-in player brings it, the waiters and the workers, each
// with its own arrival distance and the radius of its shipped body. A
// station's own unlock pad is gone once it is open, and does not count.
TEST_F(ContentTest, EveryCarrierStopsInsideTheVolumeItServesAndTouchesNoOther) {
  EachMap([&](size_t, Map* m) {
    auto radius = [](const char* prefab) {
      pm::Node* body = pm::Resources::Instantiate(prefab);
      float r = -1;
      if (!body) return r;
      std::vector<pm::CapsuleCollider*> capsules;
      body->GetComponentsInChildren(capsules, true);
      if (auto* cc = body->GetComponent<pm::CharacterController>())
        r = cc->radius.get();
      else if (!capsules.empty())
        r = capsules[0]->radius.get();
      pm::Engine::Get().DestroyNow(body);
      return r;
    };
    float avatarRadius = radius("prefabs/characters/player");
    float waiterRadius = radius("prefabs/characters/waiter");
    float workerRadius = radius("prefabs/characters/worker");
    ASSERT_GT(avatarRadius, 0);
    ASSERT_GT(waiterRadius, 0);
    ASSERT_GT(workerRadius, 0);
    // Staff only where the map hires them.
    const Carrier avatar{"the avatar", panmire::Autoplay::kArrive, avatarRadius};
    const Carrier worker{"a worker", m->workers.empty() ? 0 : Worker::kArriveWithin, workerRadius};
    const Carrier waiterAtMachine{"a waiter", m->waiters.empty() ? 0 : Waiter::kMachineDistance, waiterRadius};
    const Carrier waiterAtDesk{"a waiter", m->waiters.empty() ? 0 : Waiter::kDeskDistance, waiterRadius};

    struct Spot {
      std::string what;
      pm::Node* spot;
      pm::Collider* serves;
      const pm::Node* ownPad;
      std::vector<Carrier> carriers;
    };
    std::vector<Spot> spots;
    pm::Node* bin = m->ThrowAllUI ? m->ThrowAllUI->parent() : nullptr;
    ASSERT_NE(bin, nullptr);
    spots.push_back({"waste bin AI spot",
                     m->throwAIPos.get(),
                     bin->GetComponent<pm::Collider>(),
                     nullptr,
                     {avatar, worker, waiterAtMachine}});
    for (size_t k = 0; k < m->machines.size(); ++k) {
      Machine* mc = m->machines[k].get();
      const pm::Node* pad = k < m->machinesUnlock.size() ? m->machinesUnlock[k]->node() : nullptr;
      std::string name = "machine " + std::to_string(k);
      spots.push_back({name + " input spot", mc->AIGoodPos.get(), mc->inCollider.get(), pad, {avatar, worker}});
      spots.push_back(
          {name + " output spot", mc->AIOutGoodPos.get(), mc->outCollider.get(), pad, {avatar, waiterAtMachine}});
    }
    for (size_t k = 0; k < m->desks.size(); ++k) {
      Desk* d = m->desks[k].get();
      const pm::Node* pad = k < m->desksUnlock.size() ? m->desksUnlock[k]->node() : nullptr;
      spots.push_back({"desk " + std::to_string(k) + " spot",
                       d->AIPos.get(),
                       d->node()->GetComponent<pm::Collider>(),
                       pad,
                       {avatar, waiterAtDesk}});
    }
    if (Desk* vip = m->VIPDesk.get())
      spots.push_back({"VIP desk spot",
                       vip->AIPos.get(),
                       vip->node()->GetComponent<pm::Collider>(),
                       nullptr,
                       {avatar, waiterAtDesk}});
    if (Truck* t = m->truck.get())
      spots.push_back(
          {"truck stack spot", t->AIPos.get(), VolumeTagged(*t->node(), "Truck"), nullptr, {avatar, worker}});
    for (size_t k = 0; k < m->farms.size(); ++k) {
      Farm* farm = m->farms[k].get();
      std::string name = "farm " + std::to_string(k);
      if (auto* fed = dynamic_cast<FedFarm*>(farm)) {
        pm::Collider* tray = nullptr;
        for (const char* tag : {"FarmRaw_Chicken", "FarmRaw_Fish", "FarmRaw_Cow"})
          if (!tray) tray = VolumeTagged(*farm->node(), tag);
        spots.push_back({name + " feeding spot", fed->AIGoodPos.get(), tray, nullptr, {avatar, worker}});
      }
      if (auto* cows = dynamic_cast<FarmForCow*>(farm))
        spots.push_back({name + " milk spot",
                         cows->AIOutGoodPos.get(),
                         VolumeTagged(*farm->node(), "FarmOut_Cow"),
                         nullptr,
                         {avatar, worker}});
    }

    std::vector<pm::Collider*> all, volumes;
    m->node()->GetComponentsInChildren(all, true);
    for (pm::Collider* c : all) {
      TriggerZone z = TriggerZones::Of(c->node()->tag);
      if (c->isTrigger && z >= TriggerZone::MachineOut && z <= TriggerZone::FarmUp) volumes.push_back(c);
    }
    for (const Spot& s : spots) {
      SCOPED_TRACE(s.what);
      ASSERT_NE(s.spot, nullptr);
      ASSERT_NE(s.serves, nullptr);
      pm::Vector3 p = s.spot->position();
      for (const Carrier& c : s.carriers) {
        if (c.stop <= 0) continue;
        SCOPED_TRACE(testing::Message() << c.who << ", stopping within " << c.stop << ", radius " << c.radius);
        // The farthest stop from the volume lies on the circle around the spot.
        float outside = FloorDistance(*s.serves, p);
        for (int a = 0; a < 72; ++a) {
          float angle = glm::radians(5.0f * static_cast<float>(a));
          outside = std::max(outside,
                             FloorDistance(*s.serves, p + c.stop * pm::Vector3(std::cos(angle), 0, std::sin(angle))));
        }
        EXPECT_LT(outside, 1e-4f) << "it may stop " << outside << " outside " << s.serves->node()->Path();
        for (pm::Collider* v : volumes) {
          if (v == s.serves || v->node() == s.ownPad) continue;
          EXPECT_GE(FloorDistance(*v, p), c.stop + c.radius) << "it may touch " << v->node()->Path();
        }
      }
    }
  });
}

// Whatever a map's machines cook and its animals eat is grown on that map,
// or brought by its truck; and the catalogue holds every kind.
TEST_F(ContentTest, EveryRawGoodIsGrownOnItsMapOrBroughtByTheTruck) {
  // What each farm kind yields. The lookups below use at, which throws for a kind missing here, so
  // a new farm kind must be given its product in this table.
  const std::map<AllFarmKind, AllGoodsKind> grows = {{AllFarmKind::Wheat_Farm, AllGoodsKind::wheat},
                                                     {AllFarmKind::Chicken_Farm, AllGoodsKind::chicken},
                                                     {AllFarmKind::Orange_Farm, AllGoodsKind::Orange},
                                                     {AllFarmKind::FishFarm, AllGoodsKind::Fish},
                                                     {AllFarmKind::CowFarm, AllGoodsKind::Milk}};
  EachMap([&](size_t i, Map* m) {
    std::set<AllGoodsKind> grown;
    for (const auto& f : m->farms) grown.insert(grows.at(f->farmKind));
    // The truck's goods count as supplied exactly like a crop, so a machine may cook something
    // that no farm on its map grows.
    if (m->truck) grown.insert(m->truck->outKind);
    auto supplied = [&](AllGoodsKind k) { return grown.count(k) > 0; };
    for (const auto& f : m->farms) {
      EXPECT_NE(matter->CheckGood(grows.at(f->farmKind)), nullptr);
      if (auto* fed = dynamic_cast<FedFarm*>(f.get()))
        EXPECT_TRUE(supplied(fed->RawKind)) << EnumName(f->farmKind) << " eats " << EnumName(fed->RawKind);
    }
    for (const auto& mc : m->machines) {
      EXPECT_TRUE(supplied(mc->rawKind)) << EnumName(mc->machineKind) << " cooks " << EnumName(mc->rawKind);
      EXPECT_NE(matter->CheckGood(mc->outKind), nullptr);
    }
  });
}

// ---------------------------------------------------------------- farms

// The triggers of `tag` under a farm (its own producers' volumes not included).
std::vector<pm::Collider*> Triggers(const Farm& f, const std::string& tag) {
  // The tag picks out the wanted volumes among all colliders below the farm, so a producer's own
  // volume is left out as long as its tag differs. Solid colliders with the same tag are ignored
  // as well.
  std::vector<pm::Collider*> all, out;
  f.node()->GetComponentsInChildren(all, true);
  for (pm::Collider* c : all)
    if (c->isTrigger && c->node()->tag == tag) out.push_back(c);
  return out;
}

// Measures against the world-aligned bounds, unlike the overload above, which works in the box's
// own space. The bounds are only current after the sync, so it is done on each call. Which
// overload runs depends on whether a point or a node is passed.
bool Inside(pm::Collider* volume, const pm::Node* point) {
  pm::PhysicsWorld::Get().SyncTransforms();
  const pm::Aabb& b = volume->bounds();
  pm::Vector3 p = point->position();
  return p.x >= b.min.x && p.x <= b.max.x && p.z >= b.min.z && p.z <= b.max.z;
}

// Where a farm's carriers stand and what they read: the pad, the feed and
// milk trays named with the farm's index, the workers' standing points
// inside them, producers that carriers can walk into, pens around animals.
void CheckFarm(const Farm& f, int index, const Matter& matter) {
  // The index is the farm's place in the map's list, which carriers read from the volume names. It
  // is compared as text with the pad and the trays.
  std::string name = std::to_string(index);
  ASSERT_TRUE(f.payCollider);
  EXPECT_TRUE(f.payCollider->isTrigger);
  EXPECT_EQ(f.payCollider->node()->tag, "FarmUp");
  EXPECT_EQ(f.payCollider->node()->name, name);
  EXPECT_TRUE(f.TipNode && f.allUI && f.canUpNode && f.maxNode && f.payNumLab && f.levelNumLab && f.eff && f.meshNode &&
              f.canUpAni);
  // Takes the largest number of producers that any level puts to use. Levels using 1, 2 and 4
  // producers require at least 4 in the prefab, and more than that does no harm.
  int most = 0;
  for (int l = 0; l < matter.FarmLevelCount(f.farmKind); ++l)
    most = std::max(most, matter.FarmLevel(f.farmKind, l)->canUseNum);
  EXPECT_GE(static_cast<int>(f.allGoods.size()), most) << "a producer for every level";
  for (const auto& item : f.allGoods) {
    ASSERT_TRUE(item);
    auto* v = item->node()->GetComponent<pm::Collider>();
    bool volume = false;
    // Looks through all components because a producer may carry a solid collider beside its
    // trigger, and the single lookup above could return either.
    for (const auto& c : item->node()->components())
      if (auto* col = dynamic_cast<pm::Collider*>(c.get()); col && col->isTrigger) volume = true;
    EXPECT_TRUE(v && volume && item->node()->tag == "Farm") << item->node()->Path();
  }
  // The tray's tag depends on the farm's class. It is only used for fed farms, where Triggers
  // makes a string of it, so a further class of fed farm needs its own tag here.
  const char* trayTag = dynamic_cast<const FarmForChicken*>(&f) ? "FarmRaw_Chicken"
                        : dynamic_cast<const FarmForFish*>(&f)  ? "FarmRaw_Fish"
                        : dynamic_cast<const FarmForCow*>(&f)   ? "FarmRaw_Cow"
                                                                : nullptr;
  if (const auto* fed = dynamic_cast<const FedFarm*>(&f)) {
    EXPECT_TRUE(Matter::IsFedFarm(f.farmKind));
    auto trays = Triggers(f, trayTag);
    ASSERT_EQ(trays.size(), 1u) << trayTag;
    EXPECT_EQ(trays[0]->node()->name, name);
    ASSERT_TRUE(fed->AIGoodPos);
    EXPECT_TRUE(Inside(trays[0], fed->AIGoodPos.get())) << "the worker feeds from inside the tray's volume";
    EXPECT_FALSE(fed->rawPos.empty());
    EXPECT_TRUE(fed->rawNode && fed->rawHeadIma && fed->goodNumLab);
    EXPECT_NE(matter.CheckGood(fed->RawKind), nullptr);
  }
  // Chickens and fish each declare their own list of eating spots, so each is fetched through its
  // class. For other farms both entries are null and the loop does nothing.
  for (const auto* spots :
       {dynamic_cast<const FarmForChicken*>(&f) ? &static_cast<const FarmForChicken&>(f).allEatPos : nullptr,
        dynamic_cast<const FarmForFish*>(&f) ? &static_cast<const FarmForFish&>(f).allEatPos : nullptr})
    if (spots) {
      EXPECT_GE(spots->size(), f.allGoods.size()) << "every animal has its own spot";
    }
  if (const auto* cows = dynamic_cast<const FarmForCow*>(&f)) {
    auto out = Triggers(f, "FarmOut_Cow");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->node()->name, name);
    ASSERT_TRUE(cows->AIOutGoodPos);
    EXPECT_TRUE(Inside(out[0], cows->AIOutGoodPos.get()));
    EXPECT_TRUE(cows->outNode && cows->MilkStartPos && !cows->outPos.empty());
  }
  // Animals that roam have a pen or pond, and they start inside it.
  bool roams = dynamic_cast<const FarmForChicken*>(&f) || dynamic_cast<const FarmForFish*>(&f) ||
               dynamic_cast<const FarmForAutoChicken*>(&f);
  auto pens = Triggers(f, "ChickenCanMove");
  EXPECT_EQ(pens.size(), roams ? 1u : 0u);
  // The count above is not fatal, so the list is tested again before its first pen is read. Only
  // roaming farms are held to having their animals inside.
  if (roams && !pens.empty()) {
    for (const auto& item : f.allGoods) EXPECT_TRUE(Inside(pens[0], item->node())) << item->node()->Path();
  }
}

TEST_F(ContentTest, EveryFarmPrefabHasItsVolumesSpotsAndProducers) {
  pm::Engine engine;
  pm::RegisterPlatformComponents();
  RegisterGameComponents();
  std::set<std::string> kinds;
  for (const char* prefab :
       {"WheatField", "OrangeGrove", "ChickenPen", "FreeRangeChickens", "FishPond", "CowPasture"}) {
    SCOPED_TRACE(prefab);
    pm::Node* root = pm::Resources::Instantiate(std::string("prefabs/farms/") + prefab);
    ASSERT_NE(root, nullptr);
    Farm* f = root->GetComponent<Farm>();
    ASSERT_NE(f, nullptr);
    kinds.insert(pm::ComponentRegistry::NameOf(*f));
    // A prefab on its own must carry the index 0 in the names of its volumes. A map that places
    // the farm further down its list has to rename them, which the next test checks with the
    // farm's real position.
    CheckFarm(*f, 0, *matter);
    engine.DestroyNow(root);
  }
  // Six prefabs but five classes, so exactly two of them share a class. Counting registered names
  // shows whether any farm class is left without a prefab.
  EXPECT_EQ(kinds.size(), 5u) << "a prefab for every farm class";
}

TEST_F(ContentTest, MapsHoldThePlannedFarmsEachWithItsOwnSlotAndIndex) {
  // The farms of each map, in index order.
  std::vector<std::vector<AllFarmKind>> plan = {
      {AllFarmKind::Wheat_Farm},
      {AllFarmKind::Orange_Farm, AllFarmKind::Chicken_Farm},
      {AllFarmKind::Wheat_Farm, AllFarmKind::FishFarm},
      {AllFarmKind::Wheat_Farm, AllFarmKind::CowFarm, AllFarmKind::Orange_Farm},
      {AllFarmKind::Chicken_Farm, AllFarmKind::FishFarm, AllFarmKind::Wheat_Farm}};
  EachMap([&](size_t i, Map* m) {
    ASSERT_EQ(m->farms.size(), plan[i].size());
    std::set<int> slots;
    for (size_t k = 0; k < m->farms.size(); ++k) {
      Farm* f = m->farms[k].get();
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->farmKind, plan[i][k]);
      // The record slot only has to be unique within the map and may differ from the farm's place
      // in the list. Two farms with the same slot would read and write one saved level.
      EXPECT_TRUE(slots.insert(f->dataIndex).second) << "two farms share record slot " << f->dataIndex;
      CheckFarm(*f, static_cast<int>(k), *matter);
    }
  });
}

// Every desk seats the largest party of its map, its waiter spot lies inside
// its volume, and a guest can walk from the spawn point to every seat and
// from every seat to the exit.
TEST_F(ContentTest, DesksSeatTheirPartiesAndGuestsWalkInAndOut) {
  pm::Engine engine;
  pm::RegisterPlatformComponents();
  RegisterGameComponents();
  Desk limits;
  UserData& u = GameSet::Instance().userData;
  u.teachData.Teach_8 = true;
  size_t desksSeen = 0;
  for (size_t i = 0; i < matter->allMap.size(); ++i) {
    SCOPED_TRACE("map " + std::to_string(i));
    const MapLevelConfig& cfg = matter->allMap[i];
    u.NowLevel = static_cast<int>(i);
    // A line asks for the party size up to the limit, so the limit must leave room.
    EXPECT_LT(cfg.MaxNPC - 1, limits.DealGoodMaxNeed(AllGoodsKind::box));
    pm::Node* root = cfg.map.Instantiate();
    ASSERT_NE(root, nullptr);
    Map* m = root->GetComponent<Map>();
    std::vector<std::pair<Desk*, std::string>> desks;
    for (size_t d = 0; d < m->desks.size(); ++d) desks.push_back({m->desks[d].get(), std::to_string(d)});
    if (m->VIPDesk) desks.push_back({m->VIPDesk.get(), "-1"});
    if (desks.empty()) {
      engine.DestroyNow(root);
      continue;
    }
    // Every desk open: the tables stand in the way.
    for (auto& [desk, name] : desks) {
      EXPECT_FALSE(desk->node()->activeSelf()) << name << ": hidden until it is opened (or raised, the VIP desk)";
      desk->node()->SetActive(true);
    }
    pm::PhysicsWorld::Get().SyncTransforms();
    pm::NavGrid grid = pm::NavGrid::Bake(m->NavBounds(), pm::NavGrid::Settings{});
    auto region = [&](const pm::Vector3& p) { return grid.OnWalkable(p) ? grid.Region(grid.CellAt(p)) : -1; };
    int outside = region(m->NPCNode->position());
    ASSERT_GE(outside, 0) << "the spawn point is not on the floor";
    EXPECT_EQ(region(m->KillNode->position()), outside) << "the exit cannot be reached";
    // The corners of the waiting lines: a line per desk, two of the largest parties in each.
    const int lines = static_cast<int>(desks.size()), deepest = 2 * (cfg.MaxNPC - 1) - 1;
    for (int line : {0, lines - 1})
      for (int place : {0, deepest})
        for (float jitter : {-1.0f, 1.0f})
          EXPECT_EQ(region(m->NPCNode->TransformPoint(CustomerQueue::Spot(line, lines, place, jitter, jitter))),
                    outside)
              << "line " << line << ", place " << place << " of the waiting customers";
    for (auto& [desk, name] : desks) {
      SCOPED_TRACE(desk->node()->Path());
      ++desksSeen;
      pm::Collider* volume = desk->node()->GetComponent<pm::Collider>();
      ASSERT_TRUE(volume && volume->isTrigger);
      EXPECT_EQ(desk->node()->tag, "Desk");
      EXPECT_EQ(desk->node()->name, name);
      EXPECT_EQ(desk->isVIPDesk, name == "-1");
      ASSERT_TRUE(desk->FoodNode && desk->UINode && desk->AIPos && desk->eff);
      auto* boxVolume = dynamic_cast<pm::BoxCollider*>(volume);
      ASSERT_NE(boxVolume, nullptr);
      pm::Vector3 inside =
          glm::abs(desk->node()->InverseTransformPoint(desk->AIPos->position()) - boxVolume->center.get());
      EXPECT_TRUE(glm::all(glm::lessThanEqual(inside, boxVolume->size.get() * 0.5f)))
          << "the waiter spot is outside the volume";
      EXPECT_EQ(region(desk->AIPos->position()), outside) << "the waiter spot cannot be reached";
      if (!desk->isVIPDesk) EXPECT_GE(static_cast<int>(desk->allSitEatPos.size()), cfg.MaxNPC - 1);
      EXPECT_FALSE(desk->allSitEatPos.empty());
      for (const DeskSitEatPos& seat : desk->allSitEatPos) {
        ASSERT_TRUE(seat.SitPos && seat.EatPos);
        EXPECT_EQ(region(seat.SitPos->position()), outside) << seat.SitPos->Path();
      }
    }
    // With every table in the way the staff still reach every station.
    for (auto& [what, n] : StandingPoints(*m, true))
      EXPECT_EQ(region(n->position()), outside) << what << " " << n->Path();
    engine.DestroyNow(root);
  }
  EXPECT_GE(desksSeen, 4u);
  pm::ProcessState::Reset();
}

// The content check finds every problem, not just the first, each with its
// file and field: here one in the configuration, two in one prefab, one in
// an animation clip, one in a sound recipe, a term missing in Chinese and a
// pad a carrier stands on while it takes dishes from a machine.
TEST(ContentCheckTest, ListsEveryProblemWithItsFileAndField) {
  fs::path root = fs::temp_directory_path() / ("pm_content_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::copy(PANMIRE_ASSETS, root, fs::copy_options::recursive);
  auto edit = [&root](const char* file, const std::function<void(json&)>& change) {
    std::ifstream in(root / file);
    json j = json::parse(in);
    in.close();
    change(j);
    std::ofstream(root / file, std::ios::trunc) << j.dump(1);
  };
  edit("config/Matter.json", [](json& j) { j["allMap"][2].erase("needCoin"); });
  edit("prefabs/floor/coin.json", [](json& j) {
    j["children"].push_back({{"name", "Lid"}, {"prefab", "prefabs/floor/lid"}});
    j["children"].push_back({{"name", "Odd"}, {"components", {{{"type", "NoSuchComponent"}}}}});
  });
  edit("anim/Lorry_open.json", [](json& j) { j["length"] = "long"; });
  edit("audio/BGM.json", [](json& j) { j["volume"] = "loud"; });
  edit("locale/zh.json", [](json& j) { j.erase("NoCoin"); });
  // The first map's next-map pad back beside the cooker's output, where
  // picking dishes up paid into the next map.
  edit("maps/map0.json", [](json& j) {
    for (json& n : j["children"])
      if (n["name"] == "NextLevel") n["position"] = {1.5, 0, 11.6};
  });
  pm::Resources::SetRoot(root);
  int files = 0;
  std::vector<std::string> problems = panmire::CheckAllContent(files);
  pm::Resources::SetRoot(PANMIRE_ASSETS);
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  for (const std::string& expected : std::vector<std::string>{
           (root / "config/Matter.json").string() + ": allMap[2].needCoin: missing",
           (root / "prefabs/floor/coin.json").string() + ": .children[", "cannot load prefab \"prefabs/floor/lid\"",
           "unknown component type \"NoSuchComponent\"", (root / "anim/Lorry_open.json").string() + ": length",
           (root / "audio/BGM.json").string() + ": volume", (root / "locale/zh.json").string() + ": NoCoin: missing",
           (root / "maps/map0.json").string() + ": \"Map0/NextLevel\" (NextLevel, the next-map pad) and " +
               "\"Map0/Stations/BigDumplingMachine/0\" (MachineOut, machine 0): a carrier standing at ("})
    EXPECT_NE(all.find(expected), std::string::npos) << expected << " in\n" << all;
  EXPECT_GT(files, 80);
  fs::remove_all(root);

  // And the shipped content has none.
  EXPECT_EQ(panmire::CheckAllContent(files), std::vector<std::string>{});
}

}  // namespace
