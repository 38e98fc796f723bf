/*
 * Queues pointer samples for the UI event system and answers screen size queries from the current
 * engine, which must exist by then.
 */
#include "platform/engine/Input.h"

#include "platform/engine/Engine.h"

namespace pm {

void Input::PushPointer(PointerPhase phase, Vector2 position, int id) {
  pending_.push_back({phase, position, id});
  if (phase == PointerPhase::Down) held_ = true;
  if (phase == PointerPhase::Up) held_ = false;
}

int Screen::width() { return Engine::Get().input().screenWidth(); }
int Screen::height() { return Engine::Get().input().screenHeight(); }

}  // namespace pm
