#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace panmire {

enum class Mode { Window, Headless, Offscreen };

// The `panmire` command line.
struct Options {
  Mode mode = Mode::Window;
  int width = 540, height = 960;
  std::string saveDir;  // empty: the user's data folder
  uint32_t seed = 1;
  bool seedGiven = false;
  std::optional<int64_t> clock;
  std::string script;  // file, or "-" for standard input
  std::string dump;    // file; empty: standard output
  bool autoplay = false;
  std::optional<double> until;
  float speed = 1.0f;
  std::string remoteConfig;
  std::string ads = "ok";
  std::string store = "ok";
  std::string assets;
  bool help = false;
};

// Parses argv; on a bad argument returns false with a one-line reason.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* UsageText();

}  // namespace panmire
