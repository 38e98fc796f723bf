#include "core/TeachData.h"

#include <string>

#include "core/RecordJson.h"

bool* TeachData::Step(int number) {
  bool* all[] = {&Teach_1, &Teach_2, &Teach_3, &Teach_4, &Teach_5, &Teach_6, &Teach_7, &Teach_8, &Teach_9, &Teach_10};
  return number >= 1 && number <= 10 ? all[number - 1] : nullptr;
}

bool TeachData::Done(int number) const {
  const bool all[] = {Teach_1, Teach_2, Teach_3, Teach_4, Teach_5, Teach_6, Teach_7, Teach_8, Teach_9, Teach_10};
  return number >= 1 && number <= 10 && all[number - 1];
}

void ReadFields(JsonReader& r, TeachData& d) {
  for (int i = 1; i <= 10; ++i) {
    std::string key = "Teach_" + std::to_string(i);
    r.Opt(key.c_str(), *d.Step(i));
  }
}

void to_json(nlohmann::json& j, const TeachData& d) {
  j = nlohmann::json::object();
  for (int i = 1; i <= 10; ++i) j["Teach_" + std::to_string(i)] = d.Done(i);
}

void from_json(const nlohmann::json& j, TeachData& d) { FromJsonStrict(j, d, "TeachData"); }
