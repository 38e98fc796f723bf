#include "headless/Options.h"

#include <charconv>
#include <cmath>

namespace panmire {
namespace {
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  auto* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}
bool ParseDouble(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}
bool OneOf(const std::string& v, std::initializer_list<const char*> allowed) {
  for (const char* a : allowed)
    if (v == a) return true;
  return false;
}
}  // namespace

const char* UsageText() {
  return "usage: panmire [--window | --headless | --offscreen WxH] [--save-dir DIR] [--seed N] [--clock UNIX]\n"
         "               [--script FILE|-] [--dump FILE] [--autoplay] [--until SECONDS] [--speed X]\n"
         "               [--remote-config FILE] [--ads ok|fail|cancel|none] [--store ok|fail|defer|cancel]\n"
         "               [--assets DIR]\n";
}

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--window") {
      o.mode = Mode::Window;
    } else if (a == "--headless") {
      o.mode = Mode::Headless;
    } else if (a == "--offscreen") {
      if (!value(v)) return false;
      auto x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w < 16 ||
          h < 16 || w > 8192 || h > 8192) {
        error = "--offscreen needs a size like 540x960, got \"" + v + "\"";
        return false;
      }
      o.mode = Mode::Offscreen;
      o.width = w;
      o.height = h;
    } else if (a == "--save-dir") {
      if (!value(o.saveDir)) return false;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      if (!ParseNumber(v, o.seed)) {
        error = "--seed needs a whole number from 0 to 4294967295, got \"" + v + "\"";
        return false;
      }
      o.seedGiven = true;
    } else if (a == "--clock") {
      if (!value(v)) return false;
      int64_t c;
      if (!ParseNumber(v, c) || c < 0) {
        error = "--clock needs Unix seconds, got \"" + v + "\"";
        return false;
      }
      o.clock = c;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--dump") {
      if (!value(o.dump)) return false;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--until") {
      if (!value(v)) return false;
      double d;
      if (!ParseDouble(v, d) || d < 0) {
        error = "--until needs seconds of game time, got \"" + v + "\"";
        return false;
      }
      o.until = d;
    } else if (a == "--speed") {
      if (!value(v)) return false;
      double d;
      if (!ParseDouble(v, d) || d <= 0 || d > 100) {
        error = "--speed needs a factor above 0 and at most 100, got \"" + v + "\"";
        return false;
      }
      o.speed = static_cast<float>(d);
    } else if (a == "--remote-config") {
      if (!value(o.remoteConfig)) return false;
    } else if (a == "--ads") {
      if (!value(o.ads)) return false;
      if (!OneOf(o.ads, {"ok", "fail", "cancel", "none"})) {
        error = "--ads must be ok, fail, cancel or none, got \"" + o.ads + "\"";
        return false;
      }
    } else if (a == "--store") {
      if (!value(o.store)) return false;
      if (!OneOf(o.store, {"ok", "fail", "defer", "cancel"})) {
        error = "--store must be ok, fail, defer or cancel, got \"" + o.store + "\"";
        return false;
      }
    } else if (a == "--assets") {
      if (!value(o.assets)) return false;
    } else {
      error = "unknown argument \"" + a + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace panmire
