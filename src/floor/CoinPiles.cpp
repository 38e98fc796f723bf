/*
 * Finds the pile list of a node's engine and takes piles off it.
 */
#include "floor/CoinPiles.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"

CoinPiles& CoinPiles::Of(const pm::Node& n) {
  // A node outside any scene uses the default engine.
  pm::Engine* e = n.scene() ? n.scene()->engine() : &pm::Engine::Get();
  return e->GetSystem<CoinPiles>();
}

void CoinPiles::Remove(GiveCoin* pile) { std::erase(piles_, pile); }
