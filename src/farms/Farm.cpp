/*
 * Runs one upgradable farm: its label, its goods and the pad that takes coins for the next level.
 * Level and coins paid live in the player's record, which LevelState looks up on each call, while
 * SetState copies the matching level's settings into config. Pay1 takes coins and, once the price
 * is met, goes through LevelUp, SetState and the bounce. Prices come from config, so SetState has
 * to run before they are asked for.
 */
#include "farms/Farm.h"

#include <algorithm>
#include <string>

#include "core/GameSet.h"
#include "core/GameTerms.h"
#include "core/NodeDisplay.h"
#include "core/PadMarker.h"
#include "core/TipsUI.h"
#include "farms/FarmItem.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Tween.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"

namespace {

struct KindRow {
  AllFarmKind kind;
  AllGoodsKind out;
  const char* term;
};
// A kind without a row gets an empty label term and keeps the OutKind it had.
constexpr KindRow kKinds[] = {
    {AllFarmKind::Wheat_Farm, AllGoodsKind::wheat, GameTerms::upWheat},
    {AllFarmKind::Chicken_Farm, AllGoodsKind::chicken, GameTerms::upChicken},
    {AllFarmKind::Orange_Farm, AllGoodsKind::Orange, GameTerms::upOrange},
    {AllFarmKind::FishFarm, AllGoodsKind::Fish, GameTerms::upFish},
    {AllFarmKind::CowFarm, AllGoodsKind::Milk, GameTerms::upCow},
};

const KindRow* RowOf(AllFarmKind kind) {
  for (const KindRow& r : kKinds)
    if (r.kind == kind) return &r;
  return nullptr;
}

// Has to agree with the cases in LevelState's switch.
constexpr int kRecordSlots = 3;

}  // namespace

// ---------------------------------------------------------------- content

void Farm::Deserialize(pm::PrefabReader& r) {
  r.RefList("allGoods", allGoods);
  PadMarker::ReadFields(r, TipNode, allUI, canUpNode, maxNode, payNumLab, levelNumLab);
  r.Ref("eff", eff);
  r.NodeRef("meshNode", meshNode);
  r.NodeRef("canUpAni", canUpAni);
  r.Ref("payCollider", payCollider);
  if (r.Get("dataIndex", dataIndex) && (dataIndex < 0 || dataIndex >= kRecordSlots)) {
    r.Error("dataIndex: " + std::to_string(dataIndex) + " names no farm slot of the map's record (0, 1 or 2)");
    // Falls back to the first slot, so LevelState still finds a record after the error.
    dataIndex = 0;
  }
  std::string kind;
  if (r.Get("farmKind", kind) && !EnumFromName(kind, farmKind)) r.Error("farmKind: unknown farm kind \"" + kind + "\"");
}

// ---------------------------------------------------------------- set-up

const char* Farm::LabelTerm() const {
  const KindRow* row = RowOf(farmKind);
  return row ? row->term : "";
}

void Farm::Init() {
  tipsUINode = TipsUI::Create(LabelTerm());
  if (const KindRow* row = RowOf(farmKind)) OutKind = row->out;
}

// The pointer leads into the player's record: writing through it changes saved progress. Fetch it
// anew rather than keep it, since NowLevel picks the map and the list may move its entries. Null
// when the current map has no entry.
MapData* Farm::LevelState() const {
  GameSet& g = GameSet::Instance();
  auto& maps = g.userData.allMapLevelData;
  int now = g.userData.NowLevel;
  if (now < 0 || now >= static_cast<int>(maps.size())) return nullptr;
  MapLevelData& L = maps[static_cast<size_t>(now)];
  switch (dataIndex) {
    case 0: return &L.farm1;
    case 1: return &L.farm2;
    case 2: return &L.farm3;
    default: return nullptr;
  }
}

int Farm::Level() const {
  const MapData* d = LevelState();
  return d ? d->level : 0;
}

// Fits the recorded level into the configured list: with 5 levels, a recorded 7 reads as 4.
// Without levels it is 0.
int Farm::ConfigLevel() const {
  GameSet& g = GameSet::Instance();
  int levels = g.matter ? g.matter->FarmLevelCount(farmKind) : 0;
  return std::clamp(Level(), 0, std::max(levels - 1, 0));
}

void Farm::SetState() {
  GameSet& g = GameSet::Instance();
  // When no settings are found, config keeps its former values, and the goods below are still
  // shown by its canUseNum.
  if (g.matter)
    if (const FarmConfig* c = g.matter->FarmLevel(farmKind, ConfigLevel())) config = *c;
  for (size_t i = 0; i < allGoods.size(); ++i)
    if (FarmItem* item = allGoods[i].get()) NodeDisplay::Show(item->node(), static_cast<int>(i) < config.canUseNum);
}

// ---------------------------------------------------------------- pad

int Farm::MaxLevel() const {
  GameSet& g = GameSet::Instance();
  // Levels count from 0, so a list of 6 ends at level 5.
  int last = g.matter ? std::max(g.matter->FarmLevelCount(farmKind) - 1, 0) : 0;
  // A list of one level has nothing to rise to, not even on the first map.
  return g.userData.NowLevel == 0 ? std::min(kFirstMapMaxLevel, last) : last;
}

int Farm::LevelPrice() const { return config.upPay; }

int Farm::Left() const {
  const MapData* d = LevelState();
  if (!d || d->level >= MaxLevel()) return 0;
  // A price of 100 with 30 paid leaves 70. The lower bound keeps the pad from showing a negative
  // sum when more than the price is recorded.
  return std::max(LevelPrice() - d->pay, 0);
}

bool Farm::TakesCoins() const {
  const pm::Collider* volume = payCollider.get();
  return volume && volume->node()->activeInHierarchy() && !isMax && pay.shown();
}

void Farm::SetUIState() {
  int level = Level();
  isMax = level >= MaxLevel();
  PadMarker::ShowLevel(canUpNode.get(), maxNode.get(), levelNumLab.get(), payNumLab.get(), level, Left(), isMax);
}

void Farm::SetTipState() {
  if (TipsUI* t = tipsUINode.get()) t->Follow(TipNode.get(), canShowTipsUI && !isMax);
  NodeDisplay::Show(canUpAni.get(), !isMax);
}

void Farm::PayStart() { pay.Tread(allUI.get(), true); }
void Farm::PayEnd() { pay.Tread(allUI.get(), false); }

void Farm::Pay1() {
  MapData* d = LevelState();
  if (!d) return;
  int price = LevelPrice();
  // isMax is only as fresh as the last SetUIState, so the record's level is tested as well.
  bool refuses = isMax || d->level >= MaxLevel() || PayStep::AvatarRefuses();
  if (!pay.Pay1(price, d->pay, TipNode.get(), refuses) || d->pay < price) return;
  pay.LevelUp(this, d->pay, d->level, payCollider.get(), nullptr);
  // Picks config by the recorded level, so it has to follow LevelUp; the next price comes from
  // here.
  SetState();
  ScaleAni();
}

void Farm::ScaleAni() {
  if (pm::ParticleSystem* e = eff.get()) e->Play();
  pm::Node* mesh = meshNode.get();
  if (!mesh) return;
  // Ends a bounce still running and resets the scale, so a quick second level-up starts from full
  // size and not from a half-grown mesh.
  pm::DOTween::Kill(mesh);
  mesh->SetLocalScale(pm::Vector3(1.0f));
  pm::Tween bounce = pm::DOTween::Sequence(mesh);
  bounce.Append(pm::DOScale(mesh, kLevelUpScale, kLevelUpHalfTime));
  bounce.Append(pm::DOScale(mesh, 1.0f, kLevelUpHalfTime));
}

void Farm::SetUpUIState(bool isShow) {
  pay.SetShown(allUI.get(), isShow, kHiddenPadHeight);
  // Takes effect on the label at the next SetTipState, which passes it to Follow.
  canShowTipsUI = isShow;
}

void Farm::ForEachReady(pm::FunctionRef<void(const FarmItem&)> visit) const {
  for (const auto& h : allGoods)
    if (const FarmItem* item = h.get(); item && item->isReady && item->isActiveAndEnabled()) visit(*item);
}

int Farm::ReadyCount() const {
  int n = 0;
  ForEachReady([&n](const FarmItem&) { ++n; });
  return n;
}

HandOver Farm::Spots() const {
  HandOver h;
  ForEachReady([&h](const FarmItem& item) {
    // The first ready item in list order gives the spot; with none ready, out stays unset.
    if (!h.out) h.out = item.node()->position();
  });
  return h;
}
