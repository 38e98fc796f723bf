/*
 * Turns the argument list into an Options value and builds the help text from the same table, so
 * both work from one list of options. A row in the table holds an option's name, its help and a
 * function that checks the value and stores it. ParseOptions finds the row for an argument,
 * fetches a value if the row wants one, runs the function and stops at the first problem text. A
 * second, different mode is refused on the spot; the other conflicts wait until the whole line is
 * read, so the order of options does not matter to them.
 */
#include "headless/Options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>

#include "headless/Script.h"
#include "platform/services/WebRequest.h"

namespace panmire {
namespace {
// Succeeds when the whole text is one number that fits T: "12x" stops early at the x, and an empty
// string or an overflow sets ec. from_chars skips no leading spaces and takes no plus sign, and
// for an unsigned T it refuses a minus.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  auto* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}
// stod throws on text that is no number or is out of range, hence the catch. It also stops quietly
// at trailing characters and accepts "inf" and "nan", so the length and isfinite tests turn those
// away.
bool ParseDouble(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}
std::string Got(const std::string& v) { return ", got \"" + v + "\""; }

using Apply = std::function<std::string(const std::string& value, Options& o)>;
// Options that only set a field.
Apply Set(Mode mode) {
  return [mode](const std::string&, Options& o) {
    o.mode = mode;
    return std::string();
  };
}
Apply Set(bool Options::*flag) {
  return [flag](const std::string&, Options& o) {
    o.*flag = true;
    return std::string();
  };
}
Apply Set(std::string Options::*text) {
  return [text](const std::string& v, Options& o) {
    o.*text = v;
    return std::string();
  };
}
// One of a few words.
Apply Word(std::string Options::*text, const char* name, std::initializer_list<const char*> allowed,
           const char* listed) {
  // The lambda outlives this call but the initializer_list's array does not, so the words are
  // copied. name and listed are kept as bare pointers and must be string literals.
  std::vector<std::string> words(allowed.begin(), allowed.end());
  return [text, name, words, listed](const std::string& v, Options& o) {
    for (const auto& w : words)
      if (v == w) {
        o.*text = v;
        return std::string();
      }
    return std::string(name) + " must be " + listed + Got(v);
  };
}

// A web address (http:// or https://, with a host).
Apply Url(std::string Options::*text, const char* name) {
  return [text, name](const std::string& v, Options& o) {
    if (!pm::IsWebUrl(v)) return std::string(name) + " needs an http:// or https:// address" + Got(v);
    o.*text = v;
    return std::string();
  };
}

// One option: its name, the value it takes (null for a flag), one line of
// help, and what it does with the value ("" when fine, else the problem).
struct OptionSpec {
  const char* name;
  // Also decides parsing: ParseOptions takes the next argument as the value when this is not null.
  const char* value;
  const char* help;
  Apply apply;
  bool picksMode = false;  // --window, --headless, --offscreen: one of them at most
};

// Built on first use and kept for the whole run, so ParseOptions may hold pointers into it. The
// order of the rows is the order of the help and of OptionNames.
const std::vector<OptionSpec>& Specs() {
  static const std::vector<OptionSpec> specs = {
      {"--window", nullptr, "play in a desktop window (the default): mouse = finger, WASD/arrows = joystick",
       Set(Mode::Window), true},
      {"--headless", nullptr, "no window and no sound; game time runs as fast as the machine allows",
       Set(Mode::Headless), true},
      {"--offscreen", "WxH", "render every frame without a display (EGL), 16 to 8192 pixels each way",
       [](const std::string& v, Options& o) {
         // A refused size leaves the default width and height as they were.
         if (!ParseScreenSize(v, o.width, o.height))
           return "--offscreen needs a size like 540x960 (16 to 8192 each way)" + Got(v);
         o.mode = Mode::Offscreen;
         return std::string();
       },
       true},
      {"--screen", "WxH",
       "headless: lay the screen out for WxH pixels (labels placed as drawn; the dump's \"screen\" section)",
       [](const std::string& v, Options& o) {
         if (!ParseScreenSize(v, o.width, o.height))
           return "--screen needs a size like 390x844 (16 to 8192 each way)" + Got(v);
         o.screenLayout = true;
         return std::string();
       }},
      {"--save-dir", "DIR", "saves, preferences, analytics and the log (default: $XDG_DATA_HOME/panmire)",
       Set(&Options::saveDir)},
      {"--seed", "N", "seed of the game's random numbers, 0 to 4294967295 (default 1)",
       [](const std::string& v, Options& o) {
         // The range needs no test of its own: seed is a uint32_t, so ParseNumber already refuses
         // -1 and 4294967296.
         if (!ParseNumber(v, o.seed)) return "--seed needs a whole number from 0 to 4294967295" + Got(v);
         o.seedGiven = true;
         return std::string();
       }},
      {"--record", "FILE", "write the session to FILE: its start, every input with its frame, the last dump",
       Set(&Options::record)},
      {"--replay", "FILE",
       "play a recording back headless into an empty --save-dir and dump its last frame (as --dump says)",
       [](const std::string& v, Options& o) {
         // The literal is wrapped because all returns of a lambda without a declared type must
         // have the same type.
         if (v.empty()) return std::string("--replay needs a file");
         // Runner later replaces the seed, clock, language, screen size, advert and store settings
         // with those in the recording's start.
         o.replay = v;
         o.mode = Mode::Headless;
         return std::string();
       }},
      {"--lang", "en|zh", "the device's language (default: the system's, from LC_ALL, LC_MESSAGES or LANG)",
       [](const std::string& v, Options& o) {
         if (v != "en" && v != "zh") return "--lang needs en or zh" + Got(v);
         o.lang = v;
         return std::string();
       }},
      {"--clock", "UNIX", "start the device clock at these UTC seconds (0 to 253402300799); it follows game time",
       [](const std::string& v, Options& o) {
         int64_t c;
         // The parse is tested first, so c is not read when nothing was stored in it. Both ends
         // are allowed: 253402300799 passes and 253402300800 does not.
         if (!ParseNumber(v, c) || c < 0 || c > Options::kMaxClock)
           return "--clock needs Unix seconds from 0 to " + std::to_string(Options::kMaxClock) + Got(v);
         o.clock = c;
         return std::string();
       }},
      {"--script", "FILE|-", "run the commands in FILE (or standard input) between frames", Set(&Options::script)},
      {"--dump", "FILE", "write dump lines to FILE instead of standard output", Set(&Options::dump)},
      {"--autoplay", nullptr,
       "the built-in player plays through the joystick; a summary goes to standard error at the end",
       [](const std::string&, Options& o) {
         o.autoplay = true;
         return std::string();
       }},
      {"--until", "SECONDS", "stop once this much game time has passed (0 to 1e9)",
       [](const std::string& v, Options& o) {
         double d;
         if (!ParseDouble(v, d) || d < 0 || d > Options::kMaxGameSeconds)
           return std::string("--until needs seconds of game time from 0 to 1e9") + Got(v);
         o.until = d;
         return std::string();
       }},
      {"--dump-every", "SECONDS", "also write a dump line every SECONDS of game time, from the start (0.01 to 1e9)",
       [](const std::string& v, Options& o) {
         double d;
         // The lower bound keeps the schedule moving: Runner adds this interval to the time of its
         // next dump, and adding 0 would write a line on every frame.
         if (!ParseDouble(v, d) || d < 0.01 || d > Options::kMaxGameSeconds)
           return std::string("--dump-every needs seconds of game time from 0.01 to 1e9") + Got(v);
         o.dumpEvery = d;
         return std::string();
       }},
      {"--speed", "X", "window only: game time runs X times real time (0.01 to 100)",
       [](const std::string& v, Options& o) {
         double d;
         // The message spells the limits out, so it has to change together with kMinSpeed and
         // kMaxSpeed.
         if (!ParseDouble(v, d) || d < Options::kMinSpeed || d > Options::kMaxSpeed)
           return std::string("--speed needs a factor from 0.01 to 100") + Got(v);
         o.speed = static_cast<float>(d);
         return std::string();
       }},
      {"--remote-config", "FILE", "remote parameters as a JSON object; they arrive after a short delay",
       Set(&Options::remoteConfig)},
      {"--remote-url", "URL", "remote parameters from URL (http/https; GET answers a JSON object of name: value)",
       Url(&Options::remoteUrl, "--remote-url")},
      {"--analytics-url", "URL", "also send analytics events to URL (POSTed JSON batches; they wait while offline)",
       Url(&Options::analyticsUrl, "--analytics-url")},
      {"--sheet-url", "URL", "the spreadsheet service's address for the sheet reader (script command sheet)",
       Url(&Options::sheetUrl, "--sheet-url")},
      {"--ads", "ok|fail|none|slow|cancel",
       "how the test advert network answers: loads fail, no fill, slow loads, or each advert closed early (default ok)",
       Word(&Options::ads, "--ads", {"ok", "fail", "none", "slow", "cancel"}, "ok, fail, none, slow or cancel")},
      {"--ad-seconds", "S", "how long each test advert plays before it is watched to the end (0.5 to 600, default 3)",
       [](const std::string& v, Options& o) {
         double d;
         if (!ParseDouble(v, d) || d < 0.5 || d > 600)
           return std::string("--ad-seconds needs seconds from 0.5 to 600") + Got(v);
         // Left unset, the test network keeps its own watch time.
         o.adSeconds = static_cast<float>(d);
         return std::string();
       }},
      {"--store", "ask|ok|fail|defer|cancel",
       "how the test store answers purchases: its sheet asks the player (default), or answers by itself",
       Word(&Options::store, "--store", {"ask", "ok", "fail", "defer", "cancel"}, "ask, ok, fail, defer or cancel")},
      {"--assets", "DIR", "the content folder (default: assets/ beside the binary)", Set(&Options::assets)},
      {"--check-content", nullptr, "load every asset, list every problem with its file and field; exit 2 on any",
       Set(&Options::checkContent)},
      {"--balance-report", "DIR",
       "DIR/dump.jsonl of an autoplay run -> per-map times, coins a minute, purchases (balance.txt, coins.png)",
       Set(&Options::balanceReport)},
      {"--help", nullptr, "list the options and the script commands (this text)", Set(&Options::help)},
  };
  return specs;
}

void Line(std::ostringstream& out, const std::string& left, const char* help) {
  constexpr size_t kColumn = 31;
  out << "  " << left;
  // Pads so that the help starts in one column: "--lang en|zh" has 12 characters and gets 19
  // spaces. From 29 characters on, the gap is a fixed 2, which also keeps the unsigned subtraction
  // from wrapping on a long left side.
  out << std::string(left.size() + 2 < kColumn ? kColumn - left.size() : 2, ' ') << help << "\n";
}
}  // namespace

// Splits at the first small x, so "540x960" gives 540 and 960, while "540x960x2" fails because
// "960x2" is not a whole number. The results go through w and h, so the caller's values change
// only after both sides have passed.
bool ParseScreenSize(const std::string& v, int& width, int& height) {
  auto x = v.find('x');
  int w = 0, h = 0;
  if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
      w < kMinScreenSide || h < kMinScreenSide || w > kMaxScreenSide || h > kMaxScreenSide)
    return false;
  width = w;
  height = h;
  return true;
}

const char* UsageText() { return "usage: panmire [--window | --headless | --offscreen WxH] [options]\n"; }

std::string HelpText() {
  std::ostringstream out;
  out << UsageText() << "\noptions:\n";
  for (const auto& s : Specs()) Line(out, std::string(s.name) + (s.value ? std::string(" ") + s.value : ""), s.help);
  // The Runner constructor registers the commands too; doing it here keeps the listing from
  // depending on a Runner having been built.
  ScriptCommands::RegisterBuiltins();
  out << "\nscript commands (one a line, # starts a comment; an unknown command or bad argument ends the run with "
         "status 2):\n";
  for (const std::string& name : ScriptCommands::Names()) {
    // The name comes from the registry's own list, so the result is used without a null test.
    const ScriptCommand* c = ScriptCommands::Find(name);
    Line(out, c->usage, c->help);
  }
  return out.str();
}

std::vector<std::string> OptionNames() {
  std::vector<std::string> names;
  for (const auto& s : Specs()) names.push_back(s.name);
  return names;
}

// Options are applied from left to right as they are met. After a failure, out may therefore hold
// the values of the arguments before the bad one, and when a plain value is given twice the later
// one stays.
bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  const char* mode = nullptr;  // the option that chose the mode
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const OptionSpec* spec = nullptr;
    // -h borrows the row of --help, so it is not listed as an option of its own.
    for (const auto& s : Specs())
      if (a == s.name || (a == "-h" && std::string(s.name) == "--help")) spec = &s;
    if (!spec) {
      error = "unknown argument \"" + a + "\"";
      return false;
    }
    std::string value;
    if (spec->value) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value (" + spec->value + ")";
        return false;
      }
      // Takes the next argument whatever it looks like, even with leading dashes, and moves i past
      // it so that the loop does not read it as an option.
      value = args[++i];
      // No option means anything by an empty value ("--script ''" would run for ever, "--save-dir ''"
      // would fall back to the user's own saves).
      if (value.empty()) {
        error = a + " needs a value (" + spec->value + "), got an empty one";
        return false;
      }
    }
    error = spec->apply(value, o);
    if (!error.empty()) return false;
    if (spec->picksMode) {
      // Compares the text, so repeating the same mode is fine, while "--headless --window" is
      // refused.
      if (mode && a != mode) {
        error = std::string(mode) + " and " + a + " cannot be used together: choose one mode";
        return false;
      }
      mode = spec->name;
    }
  }
  // Tested after the loop so that "--screen 390x844 --headless" works in either order. --replay
  // passes as well, since it sets the headless mode.
  if (o.screenLayout && o.mode != Mode::Headless) {
    error = "--screen is for --headless runs (--offscreen WxH and the window lay out the screen they draw)";
    return false;
  }
  if (!o.remoteConfig.empty() && !o.remoteUrl.empty()) {
    error = "--remote-config and --remote-url cannot be used together: the parameters come from one of them";
    return false;
  }
  return true;
}

}  // namespace panmire
