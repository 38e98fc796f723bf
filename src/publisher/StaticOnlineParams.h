#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "publisher/OrvoOnlineParam.h"
#include "publisher/SceneSingleton.h"

// The publisher layer's store of online parameters: every inner and game
// parameter with its built-in default, the value cached in the preferences
// at the last change, and the remote value whenever the bridge has one.
class StaticOnlineParams : public PXNSingleton<StaticOnlineParams> {
 public:
  static constexpr const char* kTypeName = "StaticOnlineParams";
  std::vector<OrvoOnlineParam> onlineParamsList;

  // One parameter per key of the inner, then the game's default table.
  void InitData();
  // Each value from its cache, else its default.
  void Init();
  // Asks the bridge for every parameter's remote value.
  void parseGameOnlineConfig();
  // "" (and so 0 or false) for a key that is not in the store.
  std::string GetOnlineValue(std::string_view pKey);
  int GetOnlineInt(std::string_view pKey);
  float GetOnlineFloat(std::string_view pKey);
  // The value is the whole number 1.
  bool GetOnlineBool(std::string_view pKey);
};
