/*
 * Sets gameTimer and adTimer before SetGameConfig, which therefore starts with both.
 */
#include "core/GameSceneStartUp.h"

#include "core/GameSet.h"

void GameSceneStartUp::Awake() {
  GameSet& g = GameSet::Instance();
  g.gameTimer = 0;
  g.adTimer = 20;
  g.SetGameConfig();
}
