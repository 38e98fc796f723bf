#pragma once
#include <nlohmann/json.hpp>
#include <vector>

class JsonReader;

// Per unlock pad of one map: in the progress record the coins paid so far, in
// the configuration asset the prices.
class UnlockData {
 public:
  static constexpr size_t kMachines = 3;
  static constexpr size_t kDesks = 8;

  std::vector<int> allMachineUnlockPay;  // per machine index 0-2
  std::vector<int> allDeskUnlockPay;     // per desk index 0-7
  int waiterUnlockPay = 0;
  int workerUnlockPay = 0;

  // Nothing paid on any pad: three machine and eight desk entries.
  static UnlockData Empty();
};

void ReadFields(JsonReader& r, UnlockData& d);
void to_json(nlohmann::json& j, const UnlockData& d);
void from_json(const nlohmann::json& j, UnlockData& d);
