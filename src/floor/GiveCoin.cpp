/*
 * Builds a pile of coin models, bursts it when collected and credits its value. SetState stores
 * the value and rebuilds the models in allCoin; TakeMoney and BurstCredited both go through Burst,
 * the first with a callback that pays, the second without one. Burst clears canTake, which shuts
 * the pile to further collection, and later destroys it.
 */
#include "floor/GiveCoin.h"

#include "core/AudioManager.h"
#include "core/ExtendFun.h"
#include "core/GameSet.h"
#include "floor/CoinBurst.h"
#include "floor/CoinPiles.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/physics/Collider.h"

void GiveCoin::Deserialize(pm::PrefabReader& r) {
  r.NodeRef("coinNode", coinNode);
  r.Ref("colliderSelf", colliderSelf);
}

void GiveCoin::OnEnable() { CoinPiles::Of(*node()).Add(this); }
void GiveCoin::OnDisable() { CoinPiles::Of(*node()).Remove(this); }

void GiveCoin::SetState(int coins) {
  coinNum = coins;
  pm::Node* parent = coinNode ? coinNode.get() : node();
  for (const auto& child : parent->children()) pm::Destroy(child.get());
  allCoin.clear();
  GameSet& g = GameSet::Instance();
  if (!g.matter) return;
  // Only whole pairs get a model: 7 coins show 7 / 2 = 3 models and 1 coin shows none, while
  // coinNum keeps the full value to credit.
  for (int i = 0; i < coins / kCoinsPerModel; ++i) {
    pm::Node* coin = g.matter->coinRG.Instantiate(parent);
    if (!coin) return;
    coin->SetLocalPosition({0, kModelSpacing * static_cast<float>(i), 0});
    allCoin.push_back(coin->handle());
  }
}

void GiveCoin::TakeMoney() {
  if (!canTake) return;
  auto me = pm::Handle<GiveCoin>::From(this);
  // The value is copied into the callback, so the credit does not depend on the pile; only the
  // clean-up after it needs the pile alive.
  Burst([me, value = coinNum] {
    GameSet& g = GameSet::Instance();
    g.nowLevelData().takedMoney = true;
    g.userData.Add_Coin(value);
    if (GiveCoin* pile = me.get()) {
      pile->allCoin.clear();
      if (pm::Collider* c = pile->colliderSelf.get()) c->SetEnabled(false);
    }
  });
}

GiveCoin* GiveCoin::BurstCredited(int coins, pm::Vector3 at, pm::Node* parent) {
  GameSet& g = GameSet::Instance();
  pm::Node* n = g.matter ? g.matter->giveCoin.Instantiate(parent) : nullptr;
  GiveCoin* pile = n ? n->GetComponent<GiveCoin>() : nullptr;
  if (!pile) {
    if (n) pm::Destroy(n);
    return nullptr;
  }
  n->SetPosition(at);
  pile->SetState(coins);
  // These coins are already paid, so the trigger is shut at once and the burst gets no callback.
  if (pm::Collider* c = pile->colliderSelf.get()) c->SetEnabled(false);
  pile->Burst(nullptr);
  return pile;
}

void GiveCoin::Burst(std::function<void()> credit) {
  canTake = false;
  AudioManager::Play(&Matter::takeCoinAudio);
  GameSet::Instance().Shake(AllShake::lit);
  CoinBurst::Run(allCoin, std::move(credit));
  auto me = pm::Handle<GiveCoin>::From(this);
  ExtendFun::DelayDoSecond(this, kLifeAfterCollection, [me] {
    if (GiveCoin* pile = me.get()) pm::Destroy(pile->node());
  });
}

HandOver GiveCoin::Spots() const {
  HandOver h;
  if (!canTake) return h;
  const pm::Collider* volume = colliderSelf.get();
  h.out = volume ? volume->bounds().BaseCentre() : node()->position();
  return h;
}
