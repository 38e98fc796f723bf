/*
 * Forwards to whichever engine is current at the moment of the call and keeps no state of its own.
 */
#include "platform/services/MainLoop.h"

#include "platform/engine/Check.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scheduler.h"

namespace pm {

void MainLoop::Post(float delaySeconds, std::function<void()> fn) {
  // An empty function returns before the engine check, so it raises no complaint even without an
  // engine.
  if (!fn) return;
  Engine* engine = Engine::Current();
  if (!PM_CHECK(engine, "MainLoop::Post: no engine to deliver a service completion on (dropped): ",
                "start services once the engine exists"))
    return;
  engine->scheduler().Post(delaySeconds, std::move(fn));
}

size_t MainLoop::Pending() {
  Engine* engine = Engine::Current();
  return engine ? engine->scheduler().PostedCount() : 0;
}

uint64_t MainLoop::Current() {
  Engine* engine = Engine::Current();
  return engine ? engine->serial() : 0;
}

}  // namespace pm
