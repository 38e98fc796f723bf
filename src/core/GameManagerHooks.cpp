/*
 * Holds the handle behind Current(); each Register call overwrites it, so the latest controller
 * wins.
 */
#include "core/GameManagerHooks.h"

#include "platform/engine/ProcessState.h"

pm::ProcessLocal<pm::Handle<GameManagerHooks>> GameManagerHooks::current_;

void GameManagerHooks::Register(GameManagerHooks& controller) {
  current_.get() = pm::Handle<GameManagerHooks>::From(&controller);
}
