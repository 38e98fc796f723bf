/*
 * Builds the table of default values once, taking each key text from the enumerator so that the
 * texts are written in one place only.
 */
#include "publisher/OrvoInnerParams.h"

#include "publisher/OrvoInnerParamKey.h"

const OrvoInnerParams::Table& OrvoInnerParams::OnlineParamDic() {
  // Filled on the first call and then shared; the returned reference stays valid until the process
  // ends.
  static const Table table = [] {
    Table t;
    // The table owns its strings, hence the copy out of the view.
    auto add = [&t](OrvoInnerParamKey k, int v) { t.emplace_back(std::string(OrvoInnerParamKeyName(k)), v); };
    add(OrvoInnerParamKey::IV1_PreTimesN, 0);
    add(OrvoInnerParamKey::IV1_PerM, 1);
    add(OrvoInnerParamKey::IV1_MinTimeL, 10);
    add(OrvoInnerParamKey::IV2_PreTimesN, 0);
    add(OrvoInnerParamKey::IV2_PerM, 2);
    add(OrvoInnerParamKey::IV2_MinTimeL, 15);
    add(OrvoInnerParamKey::NewUserRVCount, 6);
    add(OrvoInnerParamKey::NewUserAdsCount, 10);
    add(OrvoInnerParamKey::NewUserPassXLevel, 15);
    add(OrvoInnerParamKey::IsShowAuthView, 0);
    add(OrvoInnerParamKey::Auto_Show_IVSwitch_OnlineParam, 0);
    add(OrvoInnerParamKey::Auto_Show_IV_MinTime_OnlineParam, 30);
    add(OrvoInnerParamKey::Auto_Show_IV_Counts_OnlineParam, 0);
    return t;
  }();
  return table;
}
