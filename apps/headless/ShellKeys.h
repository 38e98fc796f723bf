#pragma once
#include <string_view>

namespace pm {
class Input;
}

namespace panmire {

class Runner;

// The keys every shell passes to the game: W/A/S/D and the arrows both steer
// (pm::Key, read by KeyboardJoystick). Shells name a physical key by its web
// `KeyboardEvent.code` spelling ("KeyW", "ArrowUp"); the window shell maps
// GLFW's keys to those names.
class ShellKeys {
 public:
  // A restart's new engine gets the keys still held.
  void Attach(Runner& runner);
  // Records a press or release and updates `input`; false for a key the game
  // does not use (the shell lets it through).
  bool Set(std::string_view code, bool down, pm::Input& input);

 private:
  void Apply(pm::Input& input) const;
  bool held_[8] = {};
};

}  // namespace panmire
