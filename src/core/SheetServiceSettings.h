#pragma once
#include <string>

// Credentials and endpoints of the online spreadsheet service. They are
// settings, not code: "config/SheetService" holds the application id, the
// endpoints and the sheet ids; every value can be replaced from the
// environment (PANMIRE_SHEET_*) or from a settings file outside the game's
// assets named by PANMIRE_SHEET_SETTINGS (a JSON object with the same keys).
// The application secret comes only from the environment
// (PANMIRE_SHEET_APP_SECRET) or that file, so no secret ships with the game.
// None of them is ever logged.
struct SheetServiceSettings {
  std::string AppID;
  std::string AppSecret;
  std::string GetTokenAPI;
  std::string SheetRangeDataAPI;
  std::string SheetToken_ColorMaster;
  std::string ID_AllColor;
  std::string ID_map1_config;

  static constexpr const char* kTokenPath = "/open-apis/auth/v3/tenant_access_token/internal";
  static constexpr const char* kRangePath = "/open-apis/sheets/v2/spreadsheets/*/values/^!@";

  static SheetServiceSettings Load();
  // The service's address for both endpoints (the runner's --sheet-url);
  // "" leaves them to the settings. Kept for the whole process, restarts too.
  static void SetServiceAddress(const std::string& address);
};
