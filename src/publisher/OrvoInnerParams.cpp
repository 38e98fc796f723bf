#include "publisher/OrvoInnerParams.h"

#include "publisher/OrvoInnerParamKey.h"

const OrvoInnerParams::Table& OrvoInnerParams::OnlineParamDic() {
  static const Table table = [] {
    using K = OrvoInnerParamKey;
    Table t;
    for (auto [key, value] : {std::pair{K::IV1_PreTimesN, 0},
                              {K::IV1_PerM, 1},
                              {K::IV1_MinTimeL, 10},
                              {K::IV2_PreTimesN, 0},
                              {K::IV2_PerM, 2},
                              {K::IV2_MinTimeL, 15},
                              {K::NewUserRVCount, 6},
                              {K::NewUserAdsCount, 10},
                              {K::NewUserPassXLevel, 15},
                              {K::IsShowAuthView, 0},
                              {K::Auto_Show_IVSwitch_OnlineParam, 0},
                              {K::Auto_Show_IV_MinTime_OnlineParam, 30},
                              {K::Auto_Show_IV_Counts_OnlineParam, 0}})
      t.emplace_back(OrvoInnerParamKeyName(key), value);
    return t;
  }();
  return table;
}
