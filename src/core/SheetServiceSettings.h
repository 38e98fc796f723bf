#pragma once
#include <string>

// Credentials and endpoints of the online spreadsheet service. They are
// settings, not code: "config/SheetService" holds the application id, the
// endpoints and the sheet ids; every value can be replaced from the
// environment, and the application secret comes only from there
// (PANMIRE_SHEET_APP_SECRET), so no secret ships with the game. None of them
// is ever logged.
struct SheetServiceSettings {
  std::string AppID;
  std::string AppSecret;
  std::string GetTokenAPI;
  std::string SheetRangeDataAPI;
  std::string SheetToken_ColorMaster;
  std::string ID_AllColor;
  std::string ID_map1_config;

  static SheetServiceSettings Load();
};
