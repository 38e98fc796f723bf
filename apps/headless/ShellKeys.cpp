/*
 * Tracks which physical keys are held and passes the resulting directions to the engine's input.
 * Set records a change and Apply pushes the whole state, which Attach also arranges for each new
 * process state.
 */
#include "headless/ShellKeys.h"

#include "headless/Runner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace panmire {
namespace {

struct Binding {
  std::string_view code;
  pm::Key key;
};
constexpr Binding kBindings[] = {
    {"KeyW", pm::Key::Up},   {"ArrowUp", pm::Key::Up},     {"KeyA", pm::Key::Left},  {"ArrowLeft", pm::Key::Left},
    {"KeyS", pm::Key::Down}, {"ArrowDown", pm::Key::Down}, {"KeyD", pm::Key::Right}, {"ArrowRight", pm::Key::Right}};
// held_ in the class has the same fixed size and is indexed alike.
static_assert(std::size(kBindings) == 8);

}  // namespace

void ShellKeys::Attach(Runner& runner) {
  runner.onProcessStart.push_back([this](Runner& r) { Apply(r.engine().input()); });
}

bool ShellKeys::Set(std::string_view code, bool down, pm::Input& input) {
  for (size_t i = 0; i < std::size(kBindings); ++i)
    if (kBindings[i].code == code) {
      held_[i] = down;
      Apply(input);
      return true;
    }
  return false;
}

void ShellKeys::Apply(pm::Input& input) const {
  for (pm::Key key : {pm::Key::Up, pm::Key::Down, pm::Key::Left, pm::Key::Right}) {
    bool down = false;
    // Two codes share each direction, so releasing KeyW while ArrowUp is held leaves Up pressed.
    for (size_t i = 0; i < std::size(kBindings); ++i) down |= held_[i] && kBindings[i].key == key;
    input.SetKey(key, down);
  }
}

}  // namespace panmire
