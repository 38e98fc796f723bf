/*
 * Gathers the sheet service's settings from the environment, an optional outside file and the
 * game's own asset. Load opens the two JSON sources, then Setting chooses value by value, so one
 * result can mix all three. An address given to SetServiceAddress is kept for the whole process
 * and affects later calls of Load, not settings already returned.
 */
#include "core/SheetServiceSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/services/Files.h"

namespace {
// A static inside a function is built on first use, so the address can be set even during static
// initialisation.
std::string& Address() {
  static std::string address;
  return address;
}

// A missing source, a missing key and a value that is not a string all give "", which sends
// Setting on to its next source.
std::string Text(const nlohmann::json* j, const char* key) {
  return j && j->contains(key) && (*j)[key].is_string() ? (*j)[key].get<std::string>() : "";
}

// The environment first, then the outside settings file, then (when the
// value may ship with the game) the game's own settings.
std::string Setting(const nlohmann::json* shipped, const nlohmann::json* outside, const char* key, const char* env,
                    bool mayShip) {
  // A variable that is set but empty counts as not set.
  if (const char* v = std::getenv(env); v && *v) return v;
  if (std::string v = Text(outside, key); !v.empty()) return v;
  return mayShip ? Text(shipped, key) : "";
}
}  // namespace

void SheetServiceSettings::SetServiceAddress(const std::string& address) {
  // Trailing slashes go, so "host/api//" is kept as "host/api". An address of nothing but slashes
  // ends up empty, which turns the replacement in Load off.
  Address() = address;
  while (!Address().empty() && Address().back() == '/') Address().pop_back();
}

SheetServiceSettings SheetServiceSettings::Load() {
  const nlohmann::json* shipped =
      pm::Resources::Exists("config/SheetService") ? pm::Resources::LoadJson("config/SheetService") : nullptr;
  if (!shipped || !shipped->is_object()) {
    pm::Log::Warning("SheetService: no settings in ", pm::Resources::PathFor("config/SheetService").string(),
                     "; the sheet reader has no address");
    shipped = nullptr;
  }
  nlohmann::json outside;
  bool haveOutside = false;
  if (const char* file = std::getenv("PANMIRE_SHEET_SETTINGS"); file && *file) {
    pm::JsonLimits limits;
    limits.maxBytes = 64 << 10;
    limits.maxDepth = 4;
    pm::JsonFileRead r = pm::ReadJsonFile(file, limits);
    // A file that cannot be used is logged and skipped; the other sources still count.
    haveOutside = r.ok() && r.value.is_object();
    if (haveOutside)
      outside = std::move(r.value);
    else
      pm::Log::Error("SheetService: the settings file named by PANMIRE_SHEET_SETTINGS cannot be used (",
                     r.ok() ? "not a JSON object" : r.why, ")");
  }
  const nlohmann::json* out = haveOutside ? &outside : nullptr;
  SheetServiceSettings s;
  s.AppID = Setting(shipped, out, "AppID", "PANMIRE_SHEET_APP_ID", true);
  // The secret may not ship: one found in the game's own asset is ignored, and without the other
  // two sources it stays empty.
  s.AppSecret = Setting(shipped, out, "AppSecret", "PANMIRE_SHEET_APP_SECRET", false);
  s.GetTokenAPI = Setting(shipped, out, "GetTokenAPI", "PANMIRE_SHEET_TOKEN_API", true);
  s.SheetRangeDataAPI = Setting(shipped, out, "SheetRangeDataAPI", "PANMIRE_SHEET_RANGE_API", true);
  s.SheetToken_ColorMaster = Setting(shipped, out, "SheetToken_ColorMaster", "PANMIRE_SHEET_TOKEN", true);
  s.ID_AllColor = Setting(shipped, out, "ID_AllColor", "PANMIRE_SHEET_ID_ALL_COLOR", true);
  s.ID_map1_config = Setting(shipped, out, "ID_map1_config", "PANMIRE_SHEET_ID_MAP1_CONFIG", true);
  // Done last, so a set address wins over all three sources for these two values.
  if (!Address().empty()) {
    s.GetTokenAPI = Address() + kTokenPath;
    s.SheetRangeDataAPI = Address() + kRangePath;
  }
  return s;
}
