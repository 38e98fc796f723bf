/*
 * Fills the parameter list, then overlays cached and remote values and answers typed lookups.
 * InitData must come first, since Init and parseGameOnlineConfig only walk the existing list. An
 * empty remote answer leaves a value as it was.
 */
#include "publisher/StaticOnlineParams.h"

#include <charconv>
#include <cstdlib>

#include "platform/engine/Log.h"
#include "publisher/OrvoInnerParams.h"
#include "publisher/PXNParams.h"
#include "publisher/QZTools.h"

void StaticOnlineParams::InitData() {
  onlineParamsList.clear();
  for (const auto& [key, value] : OrvoInnerParams::OnlineParamDic())
    onlineParamsList.emplace_back(key, std::to_string(value), true);
  for (const auto& [key, value] : PXNParams::OnlineParamDic())
    onlineParamsList.emplace_back(key, PXNParams::Text(value), true);
}

void StaticOnlineParams::Init() {
  for (OrvoOnlineParam& p : onlineParamsList) {
    p.InitValue(OrvoOnlineParam::GetOnlineValueFromLocal(p.Key, p.defaultValue));
    pm::Log::Info("[StaticOnlineParams] ", p.Key, " : ", p.defaultValue);
  }
}

void StaticOnlineParams::parseGameOnlineConfig() {
  for (OrvoOnlineParam& p : onlineParamsList) {
    std::string remote = QZTools::ConfigValueForKey(p.Key);
    if (remote.empty()) continue;
    pm::Log::Info("[StaticOnlineParams] online ", p.Key, " : ", remote);
    p.UpdateValueByKey(remote);
  }
}

// The first match wins, so a key in both tables gets the inner one's value, which InitData adds
// first.
std::string StaticOnlineParams::GetOnlineValue(std::string_view pKey) {
  for (OrvoOnlineParam& p : onlineParamsList)
    if (p.Key == pKey) return p.DefaultValue();
  return "";
}

// The whole text must be a number that fits an int: "12" gives 12, while "12px", "1.5", " 12" and
// an out-of-range value give 0.
int StaticOnlineParams::GetOnlineInt(std::string_view pKey) {
  std::string text = GetOnlineValue(pKey);
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && end == text.data() + text.size() ? v : 0;
}

// Trailing text makes it 0 here too: "1.5" gives 1.5, "1.5x" gives 0.
float StaticOnlineParams::GetOnlineFloat(std::string_view pKey) {
  std::string text = GetOnlineValue(pKey);
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() ? v : 0.0f;
}

bool StaticOnlineParams::GetOnlineBool(std::string_view pKey) { return GetOnlineInt(pKey) == 1; }
