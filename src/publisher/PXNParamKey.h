/*
 * Ties each online parameter to its key text through an array indexed by the enum's value.
 */
#pragma once
#include <array>
#include <string_view>

// The game's online parameters; a parameter's key text is the member name.
enum class PXNParamKey : int {
  inter_FirstTime = 0,
  inter_Time = 1,
  ShowMoreGame = 2,
  NextLevelPay = 3,
  GoodsData = 4,
  EatSpeed = 5,
  ShowLuckRotate = 6,
  LuckNum = 7,
};

// The order must follow the enum: EatSpeed is 5, so its text must stay at index 5. A new parameter
// needs an entry in both.
inline constexpr std::array<std::string_view, 8> kPXNParamKeyNames = {"inter_FirstTime", "inter_Time", "ShowMoreGame",
                                                                      "NextLevelPay",    "GoodsData",  "EatSpeed",
                                                                      "ShowLuckRotate",  "LuckNum"};

inline std::string_view PXNParamKeyName(PXNParamKey k) { return kPXNParamKeyNames[static_cast<size_t>(k)]; }
