/*
 * Turns script text into commands and carries them out on a Runner. Commands sit in one
 * process-wide table: RegisterBuiltins fills it, and ParseScript looks up each line's first word
 * there and checks the number of arguments. The command's function later gets the stored words,
 * checks their values itself and acts through the Runner or the shared services; a non-empty text
 * it returns is an error. Work that spans frames goes into the ticker it sets. Registration must
 * come before parsing, or the commands are reported as unknown.
 */
#include "headless/Script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "headless/AdCommands.h"
#include "headless/MetaCommands.h"
#include "headless/Options.h"
#include "headless/Runner.h"
#include "headless/ServiceCommands.h"
#include "headless/SheetCommand.h"
#include "headless/UiCommands.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/services/Services.h"

namespace panmire {
namespace {
// A function-local static is built on first use, so the table exists whenever the first Register
// call comes.
std::map<std::string, ScriptCommand>& Table() {
  static std::map<std::string, ScriptCommand> t;
  return t;
}
// Kept beside the table because a std::map iterates by name and would lose the order of
// registration.
std::vector<std::string>& Order() {
  static std::vector<std::string> names;
  return names;
}

// Reads a[0] and a[1] without a size check, so a command using it needs minArgs of at least 2. An
// empty result means both x and y are set.
std::string Point(const std::vector<std::string>& a, float& x, float& y) {
  if (!ArgFloat(a[0], x) || !ArgFloat(a[1], y))
    return "expects two numbers X Y (screen pixels), got \"" + a[0] + " " + a[1] + "\"";
  return "";
}

// The count sits behind a shared_ptr so that copies of the std::function count down together. With
// 2 frames the calls return true, true, false; with 0 the first call already returns false.
ScriptCommand::Ticker FramesTicker(int64_t frames) {
  auto left = std::make_shared<int64_t>(frames);
  return [left]() { return (*left)-- > 0; };
}
}  // namespace

// std::stof stops at the first character it can't use, so the used length is compared with the
// whole: "1.5x" uses 3 of 4 characters and fails. It also reads "inf" and "nan", which isfinite
// turns down. Empty or out-of-range text throws and becomes false. `out` may have been written
// even when the result is false.
bool ArgFloat(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// std::from_chars takes a leading minus but no plus sign or spaces, and reports a value too large
// for int as an error instead of wrapping.
bool ArgInt(const std::string& s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// `interval` must be above zero, as it is the divisor. `frames` is set only when the result is "".
std::string ArgFrames(const std::string& s, const char* name, double interval, int64_t minFrames, int64_t& frames) {
  double seconds;
  try {
    size_t used = 0;
    seconds = std::stod(s, &used);
    if (used != s.size()) seconds = -1;
  } catch (...) {
    seconds = -1;
  }
  // Unparsable text arrives here as -1. The test is written as a negation so that NaN, for which
  // both comparisons are false, is refused too.
  if (!(seconds >= 0 && seconds <= Options::kMaxGameSeconds))
    return std::string(name) + " must be seconds from 0 to 1e9, got \"" + s + "\"";
  // Rounds to the nearest frame: 0.5 s at an interval of 0.02 gives 25, while 0.005 s gives 0,
  // which a minFrames of 1 would raise to 1.
  frames = std::max<int64_t>(std::llround(seconds / interval), minFrames);
  return "";
}

// Registering a name again replaces the command but keeps its first place in the order, so Names()
// holds no duplicates.
void ScriptCommands::Register(const std::string& name, ScriptCommand cmd) {
  if (!Table().count(name)) Order().push_back(name);
  Table()[name] = std::move(cmd);
}

const std::vector<std::string>& ScriptCommands::Names() { return Order(); }

// The pointer stays valid while other commands are added, since a std::map doesn't move its
// elements; registering the same name again changes what it points to.
const ScriptCommand* ScriptCommands::Find(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

// Appends to `out` without clearing it, so after a failure it still holds the lines before the bad
// one.
bool ParseScript(std::istream& in, std::vector<ScriptLine>& out, std::string& error) {
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Cuts at the first # wherever it stands, so an argument can't contain one. The line has been
    // counted already, which keeps error numbers equal to those in an editor.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    ScriptLine sl;
    sl.number = number;
    if (!(words >> sl.command)) continue;
    // Words are split at whitespace and quotes mean nothing, so an argument can't hold a space.
    for (std::string w; words >> w;) sl.args.push_back(w);
    const ScriptCommand* cmd = ScriptCommands::Find(sl.command);
    if (!cmd) {
      error = "script line " + std::to_string(number) + ": unknown command \"" + sl.command + "\"";
      return false;
    }
    int n = static_cast<int>(sl.args.size());
    if (n < cmd->minArgs || n > cmd->maxArgs) {
      error = "script line " + std::to_string(number) + ": usage: " + cmd->usage;
      return false;
    }
    out.push_back(std::move(sl));
  }
  return true;
}

void ScriptCommands::RegisterBuiltins() {
  Register("wait", {1, 1,
                    [](const auto& a, Runner& r, ScriptCommand::Ticker& t) -> std::string {
                      int64_t frames;
                      if (auto e = ArgFrames(a[0], "SECONDS", r.frameInterval(), 0, frames); !e.empty()) return e;
                      t = FramesTicker(frames);
                      return "";
                    },
                    "wait SECONDS", "let SECONDS of game time pass (0 to 1e9)"});
  // Builds the function for `down` and `move`, which differ only in phase. The inner lambda copies
  // `phase` because it is stored in the table and outlives this call.
  auto pointer = [](pm::PointerPhase phase) {
    return [phase](const std::vector<std::string>& a, Runner& r, ScriptCommand::Ticker&) -> std::string {
      float x, y;
      if (auto e = Point(a, x, y); !e.empty()) return e;
      r.engine().input().PushPointer(phase, r.ScriptToScreen(x, y));
      return "";
    };
  };
  Register("down", {2, 2, pointer(pm::PointerPhase::Down), "down X Y",
                    "put a finger down at X Y (screen pixels from the top left)"});
  Register("move", {2, 2, pointer(pm::PointerPhase::Move), "move X Y", "move the finger to X Y"});
  Register("up", {0, 0,
                  [](const auto&, Runner& r, ScriptCommand::Ticker&) -> std::string {
                    auto& in = r.engine().input();
                    // A sample still waiting in the queue is newer than mousePosition(), so `move
                    // 100 200` followed by `up` before the next frame lifts the finger at the
                    // moved point.
                    in.PushPointer(pm::PointerPhase::Up, in.pendingPointer().empty()
                                                             ? in.mousePosition()
                                                             : in.pendingPointer().back().position);
                    return "";
                  },
                  "up", "lift the finger where it is"});
  Register("tap", {2, 2,
                   [](const auto& a, Runner& r, ScriptCommand::Ticker& t) -> std::string {
                     float x, y;
                     if (auto e = Point(a, x, y); !e.empty()) return e;
                     pm::Vector2 p = r.ScriptToScreen(x, y);
                     r.engine().input().PushPointer(pm::PointerPhase::Down, p);
                     // Release on the next frame, as a finger would.
                     auto step = std::make_shared<int>(0);
                     // The first call only lets a frame pass, the second queues the release and
                     // keeps the command alive for the frame that takes it, and the third ends it.
                     // The engine is fetched through the Runner at release time instead of being
                     // held by the ticker.
                     t = [&r, p, step]() {
                       if ((*step)++ == 0) return true;
                       if (*step == 2) {
                         r.engine().input().PushPointer(pm::PointerPhase::Up, p);
                         return true;
                       }
                       return false;
                     };
                     return "";
                   },
                   "tap X Y", "a finger down at X Y, and up on the next frame"});
  Register("clock", {1, 1,
                     [](const auto& a, Runner&, ScriptCommand::Ticker&) -> std::string {
                       int s;
                       // The sign is required, so a bare number can't be mistaken for an absolute
                       // time. A plus is stripped because ArgInt doesn't read one; a minus is
                       // passed on with the digits.
                       if (a[0].empty() || (a[0][0] != '+' && a[0][0] != '-') ||
                           !ArgInt(a[0][0] == '+' ? a[0].substr(1) : a[0], s))
                         return "expects +SECONDS or -SECONDS (up to 2147483647), got \"" + a[0] + "\"";
                       auto& svc = pm::Services::Get();
                       // Summed in 64 bits and checked before the clock is touched, so a refused
                       // move leaves the time as it was.
                       int64_t to = svc.clock->UtcNowSeconds() + s;
                       if (to < 0 || to > Options::kMaxClock)
                         return "would move the clock to " + std::to_string(to) + ", outside 0 to " +
                                std::to_string(Options::kMaxClock);
                       auto* manual = dynamic_cast<pm::ManualClock*>(svc.clock.get());
                       if (!manual) {
                         // Any other clock is replaced once by a manual one that starts from its
                         // current time and offset, so the only jump comes from Shift. Later
                         // `clock` commands find this one through the cast and shift it further.
                         auto m = std::make_unique<pm::ManualClock>(svc.clock->UtcNowSeconds(), true,
                                                                    svc.clock->LocalOffsetSeconds());
                         // Taken before the move, which leaves `m` null.
                         manual = m.get();
                         svc.clock = std::move(m);
                       }
                       manual->Shift(s);
                       return "";
                     },
                     "clock +SECONDS", "move the device clock (not game time) by +/-SECONDS"});
  Register("dump", {0, 1,
                    [](const auto& a, Runner& r, ScriptCommand::Ticker&) -> std::string {
                      r.WriteDump(a.empty() ? "" : a[0]);
                      return "";
                    },
                    "dump [LABEL]", "write one JSON line of game state to --dump or standard output"});
  Register("restart", {0, 0,
                       [](const auto&, Runner& r, ScriptCommand::Ticker&) -> std::string {
                         r.Restart();
                         return "";
                       },
                       "restart", "a fresh process state on the same save folder"});
  Register("quit", {0, 0,
                    [](const auto&, Runner& r, ScriptCommand::Ticker&) -> std::string {
                      r.Quit();
                      return "";
                    },
                    "quit", "end the run now (status 0)"});
  Register("screenshot", {1, 1,
                          [](const auto& a, Runner& r, ScriptCommand::Ticker&) -> std::string {
                            // The hook is empty until a shell sets it, and calling an empty
                            // std::function would throw.
                            if (!r.requestScreenshot)
                              return "screenshot needs a rendering mode (--window or --offscreen)";
                            return r.requestScreenshot(a[0]);
                          },
                          "screenshot FILE", "the next rendered frame as a PNG (--offscreen or --window)"});
  Register("screen", {1, 1,
                      [](const auto& a, Runner& r, ScriptCommand::Ticker&) -> std::string {
                        if (r.options().mode != Mode::Headless)
                          return "screen is for --headless runs (a rendered run keeps the size it draws)";
                        int w, h;
                        if (!ParseScreenSize(a[0], w, h))
                          return "expects a size like 844x390 (16 to 8192 each way), got \"" + a[0] + "\"";
                        // The size goes in before layout is switched on, so layout starts from the
                        // new size.
                        r.engine().input().SetScreenSize(w, h);
                        r.engine().SetScreenLayout(true);
                        return "";
                      },
                      "screen WxH", "headless: lay the screen out for WxH pixels from now on (a turned phone)"});
  Register("clipboard", {1, 1,
                         [](const auto& a, Runner&, ScriptCommand::Ticker&) -> std::string {
                           auto* clipboard = pm::Services::Get().clipboard.get();
                           // A clipboard with writeTo set is refused as well as a missing one.
                           // TEXT is a single word, given how ParseScript splits lines.
                           if (!clipboard || clipboard->writeTo)
                             return "clipboard works on the stand-in clipboard only";
                           clipboard->text = a[0];
                           return "";
                         },
                         "clipboard TEXT", "put TEXT on the device's clipboard (what \"Paste progress\" reads)"});
  // These add to the same table after the commands above, so their names come later in Names(),
  // and a repeated name would replace the earlier command.
  RegisterUiCommands();
  RegisterServiceCommands();
  RegisterSheetCommand();
  RegisterAdCommands();
  RegisterMetaCommands();
}

}  // namespace panmire
