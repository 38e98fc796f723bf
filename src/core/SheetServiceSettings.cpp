/*
 * Gathers the sheet reader's settings from environment variables and an optional JSON file. Load
 * fetches the file once, then resolves each field through Setting, where the environment wins. A
 * value found in neither place becomes an empty string, without an error.
 */
#include "core/SheetServiceSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace {
// Environment first, then the settings file (when the value may live there).
std::string Setting(const nlohmann::json* file, const char* key, const char* env, bool fileAllowed) {
  // A variable that is set but empty counts as unset, so the file can still supply the value.
  if (const char* v = std::getenv(env); v && *v) return v;
  // Values that are not strings are passed over, which avoids the exception get would throw.
  if (fileAllowed && file && file->contains(key) && (*file)[key].is_string()) return (*file)[key].get<std::string>();
  return "";
}
}  // namespace

SheetServiceSettings SheetServiceSettings::Load() {
  const nlohmann::json* file =
      pm::Resources::Exists("config/SheetService") ? pm::Resources::LoadJson("config/SheetService") : nullptr;
  // A file that is not a JSON object is treated like a missing one; environment values still apply
  // after the warning.
  if (!file || !file->is_object()) {
    pm::Log::Warning("SheetService: no settings in ", pm::Resources::PathFor("config/SheetService").string(),
                     "; the sheet reader has no address");
    file = nullptr;
  }
  SheetServiceSettings s;
  s.AppID = Setting(file, "AppID", "PANMIRE_SHEET_APP_ID", true);
  // Read from the environment only: an AppSecret in the file is ignored.
  s.AppSecret = Setting(file, "AppSecret", "PANMIRE_SHEET_APP_SECRET", false);
  s.GetTokenAPI = Setting(file, "GetTokenAPI", "PANMIRE_SHEET_TOKEN_API", true);
  s.SheetRangeDataAPI = Setting(file, "SheetRangeDataAPI", "PANMIRE_SHEET_RANGE_API", true);
  s.SheetToken_ColorMaster = Setting(file, "SheetToken_ColorMaster", "PANMIRE_SHEET_TOKEN", true);
  s.ID_AllColor = Setting(file, "ID_AllColor", "PANMIRE_SHEET_ID_ALL_COLOR", true);
  s.ID_map1_config = Setting(file, "ID_map1_config", "PANMIRE_SHEET_ID_MAP1_CONFIG", true);
  return s;
}
