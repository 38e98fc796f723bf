/*
 * Turns the configuration JSON into a checked Matter and answers lookups on it. Load fetches the
 * parsed file and passes it to FromJson, which reads it into a scratch Matter, runs Checker over
 * that and hands it out when no problem was found. Problems are gathered as "path: what" strings,
 * and the path part is used again to drop checks that would echo a read error. The lookups return
 * pointers into the Matter's own lists, so they last only as long as those lists stay unchanged.
 * One lookup, CheckUserUnlockPay, reads the player's progress from GameSet instead.
 */
#include "core/Matter.h"

#include <nlohmann/json.hpp>
#include <set>

#include "core/GameSet.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace {

const char* kUnlockPayError = "获取解锁金额出错！！";
const char* kUserUnlockPayError = "获取玩家已花金额出错！！";

// Shared end of the two pad lookups; the caller passes its own error text so the log tells a
// configured price from a paid amount. A value of 0 is a valid answer and is returned without a
// log line.
int PadValue(const UnlockData& d, UnlockKind kind, int index, const char* error) {
  const int* v = d.Entry(kind, index);
  // The null test has to come first, as Entry gives null when there is no such pad.
  if (!v || *v == -1) {
    pm::Log::Error(error, " (", static_cast<int>(kind), ", ", index, ")");
    return -1;
  }
  return *v;
}

// Builds the path of a list entry, counted from 0: At("allMap", 2) gives "allMap[2]". Related
// depends on the bracket following the list name directly.
std::string At(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

}  // namespace

const ::AllGoods* Matter::CheckGood(AllGoodsKind kind) const {
  for (const auto& g : AllGoods)
    if (g.kind == kind) return &g;
  pm::Log::Error("该物品不存在", EnumName(kind));
  return nullptr;
}

const LuckKindConfig* Matter::CheckLuckConfig(AllLuckKind kind) const {
  for (const auto& c : allLuckConfig)
    if (c.kind == kind) return &c;
  // A miss is silent here; Checker::Prizes makes sure that every kind has an entry in a loaded
  // asset.
  return nullptr;
}

const SkinConfig* Matter::FindSkin(const std::string& id) const {
  for (const auto& s : allSkin)
    if (s.id == id) return &s;
  return nullptr;
}

// FindSkin plus a log line on a miss; the result is still null then, so callers must test it.
const SkinConfig* Matter::CheckSkinData(const std::string& id) const {
  const SkinConfig* s = FindSkin(id);
  if (!s) pm::Log::Error("未找到对应皮肤", id);
  return s;
}

int Matter::CheckUnlockPay(int mapLevel, UnlockKind kind, int index) const {
  // The range test must precede the indexing below, which does no checking itself. With five maps,
  // 0 to 4 pass and 5 is logged and answered with -1.
  if (mapLevel < 0 || mapLevel >= static_cast<int>(allMap.size())) {
    pm::Log::Error(kUnlockPayError, " (map ", mapLevel, ")");
    return -1;
  }
  return PadValue(allMap[mapLevel].unlockData, kind, index, kUnlockPayError);
}

int Matter::CheckUserUnlockPay(int mapLevel, UnlockKind kind, int index) const {
  // The bound is the number of levels in the progress record, not allMap's size, because the
  // record is what gets indexed.
  const auto& levels = GameSet::Instance().userData.allMapLevelData;
  if (mapLevel < 0 || mapLevel >= static_cast<int>(levels.size())) {
    pm::Log::Error(kUserUnlockPayError, " (map ", mapLevel, ")");
    return -1;
  }
  return PadValue(levels[mapLevel].unlockData, kind, index, kUserUnlockPayError);
}

// Returns the whole list, so the caller has to check its level against the size. The switch has no
// default, which lets compilers warn when a new kind is left out.
const std::vector<MachineConfig>* Matter::MachineLevels(AllMachineKind kind) const {
  switch (kind) {
    case AllMachineKind::BigDumpling_Machine: return &bigDumpling_MachineConfig;
    case AllMachineKind::Juice_Machine: return &juice_MachineConfig;
    case AllMachineKind::KFC_Machine: return &kfc_MachineConfig;
    case AllMachineKind::Noodles_Machine: return &noodles_MachineConfig;
    case AllMachineKind::Sushi_Machine: return &sushi_MachineConfig;
    case AllMachineKind::Beer_Machine: return &beer_MachineConfig;
    case AllMachineKind::Sandwich_Machine: return &SandWich_MachineConfig;
    case AllMachineKind::MilkTea_Machine: return &MilkTea_MachineConfig;
  }
  return nullptr;
}

namespace {
// Bounds-checked access to a level list: with two levels, 0 and 1 give a pointer, while -1 and 2
// give null.
template <class List>
const typename List::value_type* LevelOf(const List& list, int level) {
  return level >= 0 && level < static_cast<int>(list.size()) ? &list[level] : nullptr;
}
// Takes LevelOf's result as it is, so a level outside the list becomes 0 feed items.
template <class Level>
int RawGoodNumOf(const Level* l) {
  return l ? l->rawGoodNum : 0;
}
}  // namespace

// The chicken, fish and cow levels are returned as their FarmConfig base. Their feed count is read
// through the concrete type in FarmRawGoodNum.
const FarmConfig* Matter::FarmLevel(AllFarmKind kind, int level) const {
  switch (kind) {
    case AllFarmKind::Wheat_Farm: return LevelOf(WheatFarmConfig, level);
    case AllFarmKind::Chicken_Farm: return LevelOf(ChickenFarmConfig, level);
    case AllFarmKind::Orange_Farm: return LevelOf(OrangeFarmConfig, level);
    case AllFarmKind::FishFarm: return LevelOf(FishFarmConfig, level);
    case AllFarmKind::CowFarm: return LevelOf(CowFarmConfig, level);
  }
  return nullptr;
}

// The kinds handled here must stay the same as those in IsFedFarm; a fed kind missing here would
// report a tray of 0.
int Matter::FarmRawGoodNum(AllFarmKind kind, int level) const {
  switch (kind) {
    case AllFarmKind::Chicken_Farm: return RawGoodNumOf(LevelOf(ChickenFarmConfig, level));
    case AllFarmKind::FishFarm: return RawGoodNumOf(LevelOf(FishFarmConfig, level));
    case AllFarmKind::CowFarm: return RawGoodNumOf(LevelOf(CowFarmConfig, level));
    default: return 0;
  }
}

bool Matter::IsFedFarm(AllFarmKind kind) {
  return kind == AllFarmKind::Chicken_Farm || kind == AllFarmKind::FishFarm || kind == AllFarmKind::CowFarm;
}

// Levels 0 to this count minus 1 are the ones FarmLevel answers with a pointer.
int Matter::FarmLevelCount(AllFarmKind kind) const {
  switch (kind) {
    case AllFarmKind::Wheat_Farm: return static_cast<int>(WheatFarmConfig.size());
    case AllFarmKind::Chicken_Farm: return static_cast<int>(ChickenFarmConfig.size());
    case AllFarmKind::Orange_Farm: return static_cast<int>(OrangeFarmConfig.size());
    case AllFarmKind::FishFarm: return static_cast<int>(FishFarmConfig.size());
    case AllFarmKind::CowFarm: return static_cast<int>(CowFarmConfig.size());
  }
  return 0;
}

// ---------------------------------------------------------------- loading

void ReadFields(JsonReader& r, Matter& d) {
  // Each key is spelled exactly like its member, capitals included ("SandWich_MachineConfig"
  // beside "juice_MachineConfig"). Checker uses the same names in its paths, and FromJson compares
  // the two, so a renamed key must change in both places.
  r.Core("AllGoods", d.AllGoods);
  r.Core("allPlayerConfig", d.allPlayerConfig);
  r.Core("allWorkerConfig", d.allWorkerConfig);
  r.Core("allWaiterConfig", d.allWaiterConfig);
  r.Core("allTruckConfig", d.allTruckConfig);
  r.Core("bigDumpling_MachineConfig", d.bigDumpling_MachineConfig);
  r.Core("juice_MachineConfig", d.juice_MachineConfig);
  r.Core("kfc_MachineConfig", d.kfc_MachineConfig);
  r.Core("noodles_MachineConfig", d.noodles_MachineConfig);
  r.Core("sushi_MachineConfig", d.sushi_MachineConfig);
  r.Core("beer_MachineConfig", d.beer_MachineConfig);
  r.Core("MilkTea_MachineConfig", d.MilkTea_MachineConfig);
  r.Core("SandWich_MachineConfig", d.SandWich_MachineConfig);
  r.Core("WheatFarmConfig", d.WheatFarmConfig);
  r.Core("ChickenFarmConfig", d.ChickenFarmConfig);
  r.Core("OrangeFarmConfig", d.OrangeFarmConfig);
  r.Core("FishFarmConfig", d.FishFarmConfig);
  r.Core("CowFarmConfig", d.CowFarmConfig);
  r.Core("allMap", d.allMap);
  r.Core("tipMaxDis", d.tipMaxDis);
  r.Core("tipMinDis", d.tipMinDis);
  r.Core("npc", d.npc);
  r.Core("VIPNpc", d.VIPNpc);
  r.Core("allSkin", d.allSkin);
  r.Core("allLuckPrice", d.allLuckPrice);
  r.Core("allLuckConfig", d.allLuckConfig);
  r.Core("player", d.player);
  r.Core("giveCoin", d.giveCoin);
  r.Core("coinRG", d.coinRG);
  r.Core("coin", d.coin);
  r.Core("deskHeadUI", d.deskHeadUI);
  r.Core("toastUI", d.toastUI);
  r.Core("tipsUI", d.tipsUI);
  r.Core("Fly_Money", d.Fly_Money);
  r.Core("ToastAudio", d.ToastAudio);
  r.Core("BtnAudio", d.BtnAudio);
  r.Core("payCoinAudio", d.payCoinAudio);
  r.Core("takeCoinAudio", d.takeCoinAudio);
  r.Core("takeGoodAudio", d.takeGoodAudio);
  r.Core("putGoodAudio", d.putGoodAudio);
  r.Core("throwGoodAudio", d.throwGoodAudio);
  r.Core("BigChickenRunAudio", d.BigChickenRunAudio);
  r.Core("BigChickenSayAudio", d.BigChickenSayAudio);
  r.Core("BigChickenIdleAudio", d.BigChickenIdleAudio);
  r.Core("SmallChickenWalkAudio", d.SmallChickenWalkAudio);
  r.Core("takeMoneyAudio", d.takeMoneyAudio);
  r.Core("addCoin", d.addCoin);
  r.Core("doubleCoin", d.doubleCoin);
  r.Core("moreTake", d.moreTake);
  r.Core("eatSpeed", d.eatSpeed);
  r.Core("dealSpeed", d.dealSpeed);
  // If these two are not read, takeTime stays at 0.15, which passes the check for a value above 0,
  // and allDanceBGM stays empty, which no check objects to.
  r.Opt("takeTime", d.takeTime);
  r.Opt("allDanceBGM", d.allDanceBGM);
  r.Core("BGM", d.BGM);
}

namespace {

// Collects problems without stopping at the first, so one run reports on the whole asset. It keeps
// a reference to the Matter and must not outlive it.
class Checker {
 public:
  explicit Checker(const Matter& m) : m_(m) {}
  std::vector<std::string> problems;

  // `where` must not contain ": ", since PathOf cuts the joined text at the first one to get the
  // path back.
  void Fail(const std::string& where, const std::string& what) { problems.push_back(JsonProblems::Join(where, what)); }

  template <class List>
  void NotEmpty(const char* name, const List& list) {
    if (list.empty()) Fail(name, "needs at least one level");
  }

  // An icon is either a model, which must exist as a resource, or the name of a goods kind, which
  // must also be listed in AllGoods.
  void Icon(const std::string& where, const IconRef& icon) {
    std::string src = icon.source();
    if (icon.IsPrefab()) {
      if (!pm::Resources::Exists(src)) Fail(where, "icon model \"" + src + "\" does not exist");
      return;
    }
    // Has no value until EnumFromName succeeds; the return below keeps it from being read before
    // that.
    AllGoodsKind kind;
    if (!EnumFromName(src, kind)) {
      Fail(where, "icon \"" + icon.name + "\" names no goods kind");
      return;
    }
    for (const auto& g : m_.AllGoods)
      if (g.kind == kind) return;
    Fail(where, "icon \"" + icon.name + "\" names a goods kind missing from AllGoods");
  }

  void Map(size_t i, const MapLevelConfig& map) {
    std::string at = At("allMap", i);
    const auto& u = map.unlockData;
    if (u.allMachineUnlockPay.size() != UnlockData::kMachines)
      Fail(at + ".unlockData.allMachineUnlockPay",
           "expected 3 machine prices, got " + std::to_string(u.allMachineUnlockPay.size()));
    if (u.allDeskUnlockPay.size() != UnlockData::kDesks)
      Fail(at + ".unlockData.allDeskUnlockPay",
           "expected 8 desk prices, got " + std::to_string(u.allDeskUnlockPay.size()));
    for (size_t k = 0; k < map.unlockConfig.config.size(); ++k) {
      const auto& e = map.unlockConfig.config[k];
      // Only machine and desk entries have an index to check; -1 skips the other kinds. A machine
      // entry with index 3 fails as "3 is outside 0..2". The 3 and 8 are the list lengths checked
      // above and have to change with them.
      int limit = e.kind == UnlockKind::Machine ? 3 : e.kind == UnlockKind::Desk ? 8 : -1;
      if (limit > 0 && (e.index < 0 || e.index >= limit))
        Fail(at + ".unlockConfig.config[" + std::to_string(k) + "].index",
             std::to_string(e.index) + " is outside 0.." + std::to_string(limit - 1));
    }
    // With MaxNPC at 2 a party has exactly 1 customer; at 1 the range would be empty.
    if (map.MaxNPC < 2) Fail(at + ".MaxNPC", "must be at least 2 (a party has 1 to MaxNPC - 1 customers)");
  }

  // The order of the checks is the order of the problems, which matters to the Load that shows
  // only the first one.
  void Run() {
    std::set<AllGoodsKind> kinds;
    for (size_t i = 0; i < m_.AllGoods.size(); ++i) {
      // insert reports false for a kind already seen. CheckGood stops at the first match, so a
      // second entry could never be found.
      if (!kinds.insert(m_.AllGoods[i].kind).second)
        Fail(At("AllGoods", i) + ".kind", "\"" + EnumName(m_.AllGoods[i].kind) + "\" is listed twice");
      Icon(At("AllGoods", i) + ".headIma", m_.AllGoods[i].headIma);
    }
    NotEmpty("allPlayerConfig", m_.allPlayerConfig);
    NotEmpty("allWorkerConfig", m_.allWorkerConfig);
    NotEmpty("allWaiterConfig", m_.allWaiterConfig);
    NotEmpty("allTruckConfig", m_.allTruckConfig);
    NotEmpty("bigDumpling_MachineConfig", m_.bigDumpling_MachineConfig);
    NotEmpty("juice_MachineConfig", m_.juice_MachineConfig);
    NotEmpty("kfc_MachineConfig", m_.kfc_MachineConfig);
    NotEmpty("noodles_MachineConfig", m_.noodles_MachineConfig);
    NotEmpty("sushi_MachineConfig", m_.sushi_MachineConfig);
    NotEmpty("beer_MachineConfig", m_.beer_MachineConfig);
    NotEmpty("MilkTea_MachineConfig", m_.MilkTea_MachineConfig);
    NotEmpty("SandWich_MachineConfig", m_.SandWich_MachineConfig);
    NotEmpty("WheatFarmConfig", m_.WheatFarmConfig);
    NotEmpty("ChickenFarmConfig", m_.ChickenFarmConfig);
    NotEmpty("OrangeFarmConfig", m_.OrangeFarmConfig);
    NotEmpty("FishFarmConfig", m_.FishFarmConfig);
    NotEmpty("CowFarmConfig", m_.CowFarmConfig);
    if (m_.allMap.size() != UserData::kMapLevels)
      Fail("allMap",
           "expected " + std::to_string(UserData::kMapLevels) + " map levels, got " + std::to_string(m_.allMap.size()));
    for (size_t i = 0; i < m_.allMap.size(); ++i) Map(i, m_.allMap[i]);
    // Equal distances fail too: 6 and 6 leave no range between them.
    if (!(m_.tipMaxDis > m_.tipMinDis)) Fail("tipMaxDis", "must be greater than tipMinDis");
    if (m_.npc.empty()) Fail("npc", "needs at least one customer template");
    if (m_.VIPNpc.empty()) Fail("VIPNpc", "needs at least one customer template");
    Skins();
    Prizes();
    if (!(m_.takeTime > 0)) Fail("takeTime", "must be greater than 0");
  }

  void Skins() {
    std::set<std::string> ids;
    // FindSkin returns the first match, so a repeated id would hide the later skin.
    for (size_t i = 0; i < m_.allSkin.size(); ++i)
      if (!ids.insert(m_.allSkin[i].id).second)
        Fail(At("allSkin", i) + ".id", "\"" + m_.allSkin[i].id + "\" is listed twice");
    // New players own and wear it.
    if (!ids.count("Skin_1")) Fail("allSkin", "needs the skin \"Skin_1\"");
  }

  void Prizes() {
    int cash = 0, other = 0;
    // The conditional picks which counter to increment. Two Money prizes and three of other kinds
    // give 2 and 3, which fails for want of a fourth other.
    for (const auto& p : m_.allLuckPrice) (p.kind == AllLuckKind::Money ? cash : other)++;
    // The wheel shows two cash prizes and four others.
    if (cash < 2 || other < 4)
      Fail("allLuckPrice",
           "needs at least 2 cash prizes and 4 others, got " + std::to_string(cash) + " and " + std::to_string(other));
    for (size_t i = 0; i < m_.allLuckPrice.size(); ++i) {
      const auto& p = m_.allLuckPrice[i];
      // Only these kinds carry an amount in `value`; for the rest the text is not looked at.
      if (p.kind == AllLuckKind::Rock || p.kind == AllLuckKind::Coin || p.kind == AllLuckKind::Money) {
        try {
          // stoi stops at the first character that is no digit and stores how many it used. For
          // "12a" it uses 2 of 3, so the throw below rejects it. Empty text and numbers too large
          // for int make stoi itself throw, and all of these end in the same catch.
          size_t used = 0;
          (void)std::stoi(p.value, &used);
          if (used != p.value.size()) throw std::invalid_argument(p.value);
        } catch (const std::exception&) {
          Fail(At("allLuckPrice", i) + ".value", "expected a whole number as text, got \"" + p.value + "\"");
        }
      }
    }
    for (size_t i = 0; i < m_.allLuckConfig.size(); ++i)
      Icon(At("allLuckConfig", i) + ".head", m_.allLuckConfig[i].head);
    // Walks the enumeration by number, which relies on its values running from 0 without gaps.
    // CheckLuckConfig would return null for a kind without an entry.
    for (size_t k = 0; k < EnumCount<AllLuckKind>(); ++k) {
      auto kind = static_cast<AllLuckKind>(k);
      bool found = false;
      for (const auto& c : m_.allLuckConfig) found = found || c.kind == kind;
      if (!found) Fail("allLuckConfig", "has no entry for \"" + EnumName(kind) + "\"");
    }
  }

 private:
  const Matter& m_;
};

}  // namespace

// Each call uses a new Checker, so problems of an earlier call are not carried over.
std::vector<std::string> Matter::Check() const {
  Checker c(*this);
  c.Run();
  return c.problems;
}

namespace {
// "allMap[2]" is inside "allMap" and the other way round.
bool Related(const std::string& a, const std::string& b) {
  // True when `inner` starts with `outer` and the name ends there. "allMap" covers
  // "allMap[2].MaxNPC", but "coin" does not cover "coinRG", because the next character is "R" and
  // not a separator.
  auto under = [](const std::string& outer, const std::string& inner) {
    return inner.rfind(outer, 0) == 0 && (inner.size() == outer.size() || inner[outer.size()] == '.' ||
                                          inner[outer.size()] == '[' || inner[outer.size()] == ':');
  };
  // Tested both ways: a list that did not read silences checks on its entries, and an entry that
  // did not read silences checks on its list.
  return under(a, b) || under(b, a);
}
// Without a ": " find gives npos, and the whole text is taken as the path.
std::string PathOf(const std::string& problem) { return problem.substr(0, problem.find(": ")); }
}  // namespace

std::vector<std::string> Matter::FromJson(const nlohmann::json& j, Matter& out) {
  // Read into a local so that `out` keeps its old content whenever there is a problem.
  Matter m;
  JsonProblems read;
  ReadJson(j, "", read, m);  // what reads is kept, so the checks see it
  std::vector<std::string> problems = read.errors();
  // For anything but an object no field was read, and the checks would only complain about empty
  // defaults.
  if (!j.is_object()) return problems;
  // A field that did not read keeps its default, which the checks would
  // report again: only checks about fields that read are added.
  for (const std::string& c : m.Check()) {
    bool echo = false;
    for (const std::string& p : problems) echo = echo || Related(PathOf(p), PathOf(c));
    if (!echo) problems.push_back(c);
  }
  if (problems.empty()) out = std::move(m);
  return problems;
}

std::unique_ptr<Matter> Matter::Load(std::vector<std::string>& problems) {
  // Cleared first because the emptiness of this list decides below whether the load succeeded;
  // leftovers from the caller would make it fail.
  problems.clear();
  std::string file = pm::Resources::PathFor(kResource).string();
  const nlohmann::json* j = pm::Resources::LoadJson(kResource);
  if (!j) {
    problems.push_back(file + ": missing or not valid JSON");
    return nullptr;
  }
  auto m = std::make_unique<Matter>();
  for (const std::string& p : FromJson(*j, *m)) problems.push_back(file + ": " + p);
  // A single problem is enough to discard the Matter; a partly usable one is not returned.
  if (!problems.empty()) return nullptr;
  return m;
}

std::unique_ptr<Matter> Matter::Load(std::string& error) {
  std::vector<std::string> problems;
  auto m = Load(problems);
  // Empty on success. Read errors come before check results in the list, so a read error is shown
  // first if there is one.
  error = problems.empty() ? "" : problems.front();
  // The count leaves out the problem already shown: three problems give "(and 2 more)".
  if (problems.size() > 1) error += " (and " + std::to_string(problems.size() - 1) + " more)";
  return m;
}
