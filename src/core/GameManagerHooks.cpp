#include "core/GameManagerHooks.h"

#include "platform/engine/ProcessState.h"

namespace {
// Process state: a restart forgets the controller.
pm::ProcessLocal<pm::Handle<GameManagerHooks>> g_current;
}  // namespace

GameManagerHooks* GameManagerHooks::Current() {
  const pm::Handle<GameManagerHooks>* h = g_current.existing();
  return h ? h->get() : nullptr;
}

void GameManagerHooks::Register(GameManagerHooks& controller) {
  g_current.get() = pm::Handle<GameManagerHooks>::From(&controller);
}
