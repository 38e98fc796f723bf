#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace panmire {

enum class Mode { Window, Headless, Offscreen };

// The `panmire` command line.
struct Options {
  // Bounds of the numbers it takes: a value outside is an error naming the argument.
  static constexpr int64_t kMaxClock = 253402300799;  // 9999-12-31 23:59:59 UTC
  static constexpr double kMaxGameSeconds = 1e9;      // --until, and script waits
  static constexpr double kMinSpeed = 0.01, kMaxSpeed = 100;

  Mode mode = Mode::Window;
  int width = 540, height = 960;
  bool screenLayout = false;  // --screen: headless, with the screen laid out
  std::string saveDir;        // empty: the user's data folder
  uint32_t seed = 1;
  bool seedGiven = false;
  std::optional<int64_t> clock;
  std::string script;  // file, or "-" for standard input
  std::string dump;    // file; empty: standard output
  std::optional<double> until;
  std::optional<double> dumpEvery;  // game seconds between dump lines the runner writes by itself
  float speed = 1.0f;
  std::string remoteConfig;
  std::string remoteUrl;     // remote parameters over HTTP
  std::string analyticsUrl;  // the analytics collector
  std::string sheetUrl;      // the spreadsheet service's address
  std::string ads = "ok";
  std::optional<float> adSeconds;  // how long a test advert plays
  std::string store = "ask";
  std::string assets;
  bool help = false;
  bool checkContent = false;
  std::string balanceReport;  // folder of an autoplay run's dump.jsonl
  bool autoplay = false;
  std::string record;  // file: the session as a recording that replays (SessionRecording)
  std::string replay;  // file: plays a recording back headless and dumps its last frame
  std::string lang;    // the device's language ("en", "zh"); empty: the system's (LANG)
};

// Parses argv; on a bad argument returns false with a one-line reason that
// names the argument.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
// A screen size "WxH", 16 to 8192 pixels each way; false (and nothing set) otherwise.
constexpr int kMinScreenSide = 16, kMaxScreenSide = 8192;
bool ParseScreenSize(const std::string& v, int& width, int& height);
// The first line of --help.
const char* UsageText();
// --help: the usage line, then every option and every script command, one line each.
std::string HelpText();
// Every option's name ("--save-dir"), in --help order.
std::vector<std::string> OptionNames();

}  // namespace panmire
