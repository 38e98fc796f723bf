#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>

#include "core/GameScenes.h"
#include "core/GameTerms.h"
#include "core/Matter.h"
#include "floor/Map.h"
#include "platform/nav/NavGrid.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "headless/ContentCheck.h"
#include "platform/Registration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/services/Localization.h"
#include "publisher/PXNParams.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A desk seats four (the desk prefab's stools); parties must fit.
constexpr int kDeskSeats = 4;

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::Resources::SetRoot(PANMIRE_ASSETS);
    pm::Resources::ClearCache();
    std::string error;
    matter = Matter::Load(error);
    ASSERT_TRUE(matter) << error;
  }
  std::unique_ptr<Matter> matter;

  static std::vector<int> Priced(const std::vector<int>& prices) {
    std::vector<int> out;
    for (size_t i = 0; i < prices.size(); ++i)
      if (prices[i] != -1) out.push_back(static_cast<int>(i));
    return out;
  }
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
    for (size_t k = 0; k < machines.size(); ++k) EXPECT_EQ(machines[k], static_cast<int>(k)) << "machine pads from 0";
    for (size_t k = 0; k < desks.size(); ++k) EXPECT_EQ(desks[k], static_cast<int>(k)) << "desk pads from 0";
    EXPECT_EQ(m.unlockData.workerUnlockPay > 0, plan[i].staff);
    EXPECT_EQ(m.unlockData.waiterUnlockPay > 0, plan[i].staff);
    if (!plan[i].staff) {
      EXPECT_EQ(m.unlockData.workerUnlockPay, -1);
    }

    std::string seq = Sequence(m);
    if (*plan[i].sequence) {
      EXPECT_EQ(seq, plan[i].sequence);
      continue;
    }
    // Every priced pad once, each kind in index order, starting with a
    // machine and a desk, never two machines in a row.
    std::string expectMachines, expectDesks, gotMachines, gotDesks;
    for (int k : machines) expectMachines += "M" + std::to_string(k);
    for (int k : desks) expectDesks += "D" + std::to_string(k);
    bool lastMachine = false, twoMachines = false;
    for (const auto& e : m.unlockConfig.config) {
      bool isMachine = e.kind == UnlockKind::Machine;
      (isMachine ? gotMachines : gotDesks) += (isMachine ? "M" : "D") + std::to_string(e.index);
      twoMachines = twoMachines || (isMachine && lastMachine);
      lastMachine = isMachine;
    }
    EXPECT_EQ(gotMachines, expectMachines) << seq;
    EXPECT_EQ(gotDesks, expectDesks) << seq;
    EXPECT_EQ(seq.rfind("M0 D0", 0), 0u) << seq;
    EXPECT_FALSE(twoMachines) << seq;
  }
}

TEST_F(ContentTest, PricesStartCheapAndRiseGently) {
  const auto& first = matter->allMap[0];
  for (size_t k = 0; k < 2; ++k) {
    const auto& e = first.unlockConfig.config[k];
    int price = matter->CheckUnlockPay(0, e.kind, e.index);
    EXPECT_GE(price, 10);
    EXPECT_LE(price, 20);
  }
  int previousFirstDesk = 0;
  for (size_t i = 0; i < matter->allMap.size(); ++i) {
    const auto& u = matter->allMap[i].unlockData;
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
    previousFirstDesk = u.allDeskUnlockPay[0];
  }
}

TEST_F(ContentTest, NextMapPricesMatchTheOnlineDefaults) {
  std::string table;
  for (const auto& [k, v] : PXNParams::OnlineParamDic())
    if (k == "NextLevelPay") table = PXNParams::Text(v);
  std::string prices;
  for (const auto& m : matter->allMap) prices += (prices.empty() ? "" : ",") + std::to_string(m.needCoin);
  EXPECT_EQ(prices, table);
  EXPECT_EQ(prices.rfind("70,300,450,600", 0), 0u);
}

TEST_F(ContentTest, PilesPickupsAndPartiesFit) {
  for (size_t i = 0; i < matter->allMap.size(); ++i) {
    const auto& m = matter->allMap[i];
    EXPECT_GE(m.giveCoin, 2) << i;
    EXPECT_GE(m.addCoinNum, 1) << i;
    EXPECT_GE(m.doubleCoinNum, 1) << i;
    EXPECT_GE(m.moreTakeNum, 1) << i;
    EXPECT_GE(m.MaxNPC, 2) << i;
    EXPECT_LE(m.MaxNPC - 1, kDeskSeats) << i;
  }
  EXPECT_FLOAT_EQ(matter->takeTime, 0.15f);
  EXPECT_GT(matter->tipMinDis, 0);
  EXPECT_LT(matter->tipMinDis, matter->tipMaxDis);
}

TEST_F(ContentTest, GoodsCatalogueHoldsEveryKindWithItsOwnModel) {
  for (size_t k = 0; k < EnumCount<AllGoodsKind>(); ++k) {
    auto kind = static_cast<AllGoodsKind>(k);
    const AllGoods* g = matter->CheckGood(kind);
    ASSERT_NE(g, nullptr) << EnumName(kind);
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
  auto check = [](const char* name, const auto& list) {
    ASSERT_GE(list.size(), 2u) << name;
    for (size_t i = 0; i + 1 < list.size(); ++i) EXPECT_GT(list[i].upPay, 0) << name << "[" << i << "]";
    EXPECT_EQ(list.back().upPay, 0) << name;
  };
  check("allPlayerConfig", matter->allPlayerConfig);
  check("allWorkerConfig", matter->allWorkerConfig);
  check("allWaiterConfig", matter->allWaiterConfig);
  check("allTruckConfig", matter->allTruckConfig);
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
  for (size_t i = 1; i < matter->allSkin.size(); ++i) {
    const auto& s = matter->allSkin[i];
    EXPECT_GT(s.value, 0) << s.id;
    (s.kind == SkinKind::ad ? ad : rock)++;
  }
  EXPECT_GE(ad, 1);
  EXPECT_GE(rock, 2);
}

TEST_F(ContentTest, PrizeTableCanAlwaysFillAndDrawTheWheel) {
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
    bool amount = c.kind == AllLuckKind::Rock || c.kind == AllLuckKind::Coin || c.kind == AllLuckKind::Money;
    EXPECT_EQ(loc.Get(c.tips, pm::Language::English).find('*') != std::string::npos, amount) << c.tips;
  }
}

TEST_F(ContentTest, SoundRecipesAreRealSounds) {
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
    for (const auto& n : v["notes"])
      if (!n.is_array() || n.size() < 2 || !n[1].is_number() || n[1].get<double>() <= 0) return false;
    return true;
  };
  for (const SoundRef* s : sounds) {
    const json* r = pm::Resources::LoadJson(s->path);
    ASSERT_NE(r, nullptr) << s->path;
    ASSERT_TRUE(r->is_object()) << s->path;
    EXPECT_GT(r->value("volume", 0.0), 0) << s->path;
    if (r->contains("tracks")) {
      ASSERT_TRUE((*r)["tracks"].is_array() && !(*r)["tracks"].empty()) << s->path;
      for (const auto& t : (*r)["tracks"]) EXPECT_TRUE(voiceOk(t)) << s->path;
    } else {
      EXPECT_TRUE(voiceOk(*r)) << s->path;
    }
  }
}

// Every model piece names a primitive and a colour.
void CheckMeshes(const json& node, const std::string& file, const std::string& where) {
  static const std::set<std::string> meshes = {"box", "roundedBox", "cylinder", "sphere", "cone", "capsule", "plane"};
  static const std::regex colour("#[0-9a-fA-F]{6}");
  for (const auto& c : node.value("components", json::array()))
    if (c.value("type", "") == "MeshRenderer") {
      EXPECT_TRUE(meshes.count(c.value("mesh", ""))) << file << " " << where;
      EXPECT_TRUE(std::regex_match(c.value("color", ""), colour)) << file << " " << where;
    }
  size_t i = 0;
  for (const auto& ch : node.value("children", json::array()))
    CheckMeshes(ch, file, where + "/" + ch.value("name", std::to_string(i++)));
}

TEST_F(ContentTest, PrefabsAreWellFormedModels) {
  size_t files = 0;
  for (auto& e : fs::recursive_directory_iterator(fs::path(PANMIRE_ASSETS) / "prefabs")) {
    if (e.path().extension() != ".json") continue;
    std::ifstream in(e.path());
    json j = json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << e.path();
    ASSERT_TRUE(j.is_object()) << e.path();
    CheckMeshes(j, e.path().string(), j.value("name", ""));
    ++files;
  }
  EXPECT_GT(files, 40u);
}

TEST_F(ContentTest, EveryTemplateInstantiates) {
  pm::Engine engine;
  pm::RegisterPlatformComponents();
  RegisterGameComponents();
  if (!pm::ComponentRegistry::Has("MeshRenderer")) GTEST_SKIP() << "no MeshRenderer component in this build yet";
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

// Every map is a prefab whose root holds its Map: lists paired, the spots of
// the avatar and the next-map change in place, and everything the avatar and
// staff must reach on one walkable floor.
TEST_F(ContentTest, MapsHoldTheirSpotsOnOneWalkableFloor) {
  pm::Engine engine;
  pm::RegisterPlatformComponents();
  RegisterGameComponents();
  for (size_t i = 0; i < matter->allMap.size(); ++i) {
    SCOPED_TRACE("map " + std::to_string(i));
    pm::Node* root = matter->allMap[i].map.Instantiate();
    ASSERT_NE(root, nullptr);
    Map* m = root->GetComponent<Map>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->mapIndex, static_cast<int>(i));
    EXPECT_EQ(m->machines.size(), m->machinesUnlock.size());
    EXPECT_EQ(m->desks.size(), m->desksUnlock.size());
    EXPECT_EQ(m->workers.size(), m->workersUnlock.size());
    EXPECT_EQ(m->waiters.size(), m->waitersUnlock.size());
    EXPECT_LE(m->machines.size(), 3u);
    EXPECT_LE(m->farms.size(), 3u);
    for (auto* spot : {m->PlayerPos.get(), m->TipNode.get(), m->allUI.get(), m->ThrowTipsNode.get(), m->ThrowAllUI.get(),
                       m->throwAIPos.get(), m->giveCoin.get(), m->NPCNode.get(), m->KillNode.get(), m->camStayPos.get(),
                       m->lockNode.get()})
      EXPECT_NE(spot, nullptr);
    EXPECT_TRUE(m->payNumLab && m->levelNumLab && m->canUpNode && m->maxNode && m->addPowerNode && m->addSpeedNode &&
                m->canUpAni && m->doorAni && m->nextLevelEff);
    for (auto* spots : {&m->allCoinAddPos, &m->allDoubleAddPos, &m->allMoreTakePos}) EXPECT_FALSE(spots->empty());
    ASSERT_TRUE(m->payCollider);
    EXPECT_EQ(m->payCollider->node()->tag, "PlayerUp");
    EXPECT_TRUE(m->payCollider->isTrigger);
    pm::Node* bin = m->ThrowAllUI->parent();
    EXPECT_EQ(bin->tag, "Throw");
    bool last = i + 1 == matter->allMap.size();
    // The last map has no next map to pay for.
    EXPECT_EQ(m->allNextLevelNode.get() == nullptr, last);
    if (!last) {
      EXPECT_EQ(m->allNextLevelNode->tag, "NextLevel");
      EXPECT_TRUE(m->allUINextLevel && m->TipNodeNextLevel && m->payNumNextLevelLab);
    }
    pm::PhysicsWorld::Get().SyncTransforms();
    pm::Aabb box{root->TransformPoint(m->navMin), root->TransformPoint(m->navMin)};
    for (int c = 1; c < 8; ++c) {
      pm::Vector3 p = root->TransformPoint({c & 1 ? m->navMax.x : m->navMin.x, 0, c & 4 ? m->navMax.z : m->navMin.z});
      box.min = glm::min(box.min, p);
      box.max = glm::max(box.max, p);
    }
    pm::NavGrid grid = pm::NavGrid::Bake(box, pm::NavGrid::Settings{});
    ASSERT_TRUE(grid.OnWalkable(m->PlayerPos->position()));
    int floor = grid.Region(grid.CellAt(m->PlayerPos->position()));
    std::vector<std::pair<const char*, pm::Node*>> reach = {
        {"avatar upgrade pad", m->payCollider->node()}, {"waste bin AI spot", m->throwAIPos.get()},
        {"coin pile", m->giveCoin.get()}};
    if (!last) reach.push_back({"next-map pad", m->allNextLevelNode.get()});
    for (auto* spots : {&m->allCoinAddPos, &m->allDoubleAddPos, &m->allMoreTakePos})
      for (auto& s : *spots) reach.push_back({"pickup spot", s.get()});
    for (auto& [what, n] : reach) {
      pm::Vector3 p = n->position();
      EXPECT_TRUE(grid.OnWalkable(p) && grid.Region(grid.CellAt(p)) == floor) << what << " " << n->Path();
    }
    engine.DestroyNow(root);
  }
}

// The content check finds every problem, not just the first, each with its
// file and field: here one in the configuration, two in one prefab, one in
// an animation clip, one in a sound recipe and a term missing in Chinese.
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
           (root / "audio/BGM.json").string() + ": volume", (root / "locale/zh.json").string() + ": NoCoin: missing"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected << " in\n" << all;
  EXPECT_GT(files, 80);
  fs::remove_all(root);

  // And the shipped content has none.
  EXPECT_EQ(panmire::CheckAllContent(files), std::vector<std::string>{});
}

}  // namespace
