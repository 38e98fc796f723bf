#pragma once
#include <nlohmann/json.hpp>

class JsonReader;

// Tutorial steps finished.
class TeachData {
 public:
  bool Teach_1 = false;
  bool Teach_2 = false;
  bool Teach_3 = false;
  bool Teach_4 = false;
  bool Teach_5 = false;
  bool Teach_6 = false;
  bool Teach_7 = false;
  bool Teach_8 = false;
  bool Teach_9 = false;
  bool Teach_10 = false;

  // The flags in step order (Teach_1 first), for code that walks the steps.
  bool* Step(int number);
  bool Done(int number) const;
};

void ReadFields(JsonReader& r, TeachData& d);
void to_json(nlohmann::json& j, const TeachData& d);
void from_json(const nlohmann::json& j, TeachData& d);
