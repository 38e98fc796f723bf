/*
 * Holds one table of built-in parameter values, created on first use and shared by all callers.
 * Readers get it as a constant reference while SetDefault edits the same entries in place, so a
 * replaced default shows through references taken earlier.
 */
#include "publisher/PXNParams.h"

#include "publisher/PXNParamKey.h"

const PXNParams::Table& PXNParams::OnlineParamDic() { return Defaults(); }

PXNParams::Table& PXNParams::Defaults() {
  static Table table = [] {
    Table t;
    auto add = [&t](PXNParamKey k, Value v) { t.emplace_back(std::string(PXNParamKeyName(k)), std::move(v)); };
    add(PXNParamKey::inter_FirstTime, 90);
    add(PXNParamKey::inter_Time, 60);
    add(PXNParamKey::ShowMoreGame, 0);
    add(PXNParamKey::NextLevelPay, std::string());
    add(PXNParamKey::GoodsData, std::string("3,3,3,3,3,3,3"));
    add(PXNParamKey::EatSpeed, 1);
    add(PXNParamKey::ShowLuckRotate, 0);
    add(PXNParamKey::LuckNum, 3);
    return t;
  }();
  return table;
}

void PXNParams::SetDefault(PXNParamKey key, Value v) {
  // Only existing entries are changed; a key without one is ignored and nothing is added.
  for (auto& [k, value] : Defaults())
    if (k == PXNParamKeyName(key)) value = std::move(v);
}

std::string PXNParams::Text(const Value& v) {
  if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
  return std::get<std::string>(v);
}

int PXNParams::BuiltInInt(PXNParamKey key) {
  for (const auto& [k, value] : Defaults())
    if (k == PXNParamKeyName(key))
      if (const int* i = std::get_if<int>(&value)) return *i;
  // Reached for text entries and for keys missing from the table.
  return 0;
}
