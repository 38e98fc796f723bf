/*
 * Numbers the advert layer's online parameters and turns each number into its key text. The
 * enumerator's value is the index into the name array, so the two lists must keep the same order
 * and length.
 */
#pragma once
#include <array>
#include <string_view>

// The advert layer's online parameters; a parameter's key text is the member name.
enum class OrvoInnerParamKey : int {
  IV1_PreTimesN = 0,
  IV1_PerM = 1,
  IV1_MinTimeL = 2,
  IV2_PreTimesN = 3,
  IV2_PerM = 4,
  IV2_MinTimeL = 5,
  NewUserRVCount = 6,
  NewUserAdsCount = 7,
  NewUserPassXLevel = 8,
  IsShowAuthView = 9,
  Auto_Show_IVSwitch_OnlineParam = 10,
  Auto_Show_IV_MinTime_OnlineParam = 11,
  Auto_Show_IV_Counts_OnlineParam = 12,
};

// Position decides the match: IV2_PerM is 4, so its text must be the fifth entry. A new parameter
// needs an enumerator, a text at the same position and a larger array size; too few texts would
// still compile and leave empty names at the end.
inline constexpr std::array<std::string_view, 13> kOrvoInnerParamKeyNames = {"IV1_PreTimesN",
                                                                             "IV1_PerM",
                                                                             "IV1_MinTimeL",
                                                                             "IV2_PreTimesN",
                                                                             "IV2_PerM",
                                                                             "IV2_MinTimeL",
                                                                             "NewUserRVCount",
                                                                             "NewUserAdsCount",
                                                                             "NewUserPassXLevel",
                                                                             "IsShowAuthView",
                                                                             "Auto_Show_IVSwitch_OnlineParam",
                                                                             "Auto_Show_IV_MinTime_OnlineParam",
                                                                             "Auto_Show_IV_Counts_OnlineParam"};

// The index is not checked, so k must be one of the enumerators, 0 to 12. The view points at a
// string literal and stays valid for the whole run.
inline std::string_view OrvoInnerParamKeyName(OrvoInnerParamKey k) {
  return kOrvoInnerParamKeyNames[static_cast<size_t>(k)];
}
