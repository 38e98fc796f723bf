#pragma once
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace panmire {

class Runner;

// One parsed script line.
struct ScriptLine {
  int number = 0;
  std::string command;
  std::vector<std::string> args;
};

// A command runs between frames. It may hand back a ticker that is called
// before each following frame until it returns false (commands that take
// game time: wait, joy, walk). An error text ends the run with status 2.
struct ScriptCommand {
  using Ticker = std::function<bool()>;
  int minArgs = 0;
  int maxArgs = 0;
  std::function<std::string(const std::vector<std::string>& args, Runner& runner, Ticker& ticker)> run;
  const char* usage = "";
  const char* help = "";       // one line for --help
  bool takesJoystick = false;  // drives the movement joystick while it runs (the autoplay bot stands back)
};

class ScriptCommands {
 public:
  static void Register(const std::string& name, ScriptCommand cmd);
  static const ScriptCommand* Find(const std::string& name);
  // In the order they were registered.
  static const std::vector<std::string>& Names();
  static void RegisterBuiltins();
};

// Parses the whole script first, so an unknown command or a wrong argument
// count fails before anything runs.
bool ParseScript(std::istream& in, std::vector<ScriptLine>& out, std::string& error);

// Number parsing for command arguments.
bool ArgFloat(const std::string& s, float& out);
bool ArgInt(const std::string& s, int& out);
// Seconds of game time, 0 to Options::kMaxGameSeconds, as a whole number of
// frames of `interval` (at least `minFrames`); "" or the problem with `name`.
std::string ArgFrames(const std::string& s, const char* name, double interval, int64_t minFrames, int64_t& frames);

}  // namespace panmire
