#pragma once
#include <string>
#include <vector>

namespace pm {

// Problems with the shipped content (a configuration field missing, a prefab
// naming no file, a sound recipe that cannot play). Broken content is a
// broken build: whoever finds a fault reports it here (it is logged as an
// error too), and the runner ends the run with it instead of playing on.
class ContentFaults {
 public:
  // "<file>: <field path>: <what>"; logged every time, kept once.
  static void Report(const std::string& fault);
  static bool Any();
  static const std::vector<std::string>& All();
  // Forgotten with the process state, and by tools that check content piece by piece.
  static void Clear();
};

}  // namespace pm
