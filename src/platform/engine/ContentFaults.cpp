/*
 * Logs content faults as they arrive and collects the distinct ones in a list that empties on a
 * process state reset.
 */
#include "platform/engine/ContentFaults.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"

namespace pm {
namespace {
std::vector<std::string>& Faults() {
  static std::vector<std::string> faults;
  // A static initialiser runs once, so the reset hook is added on first use and not again on later
  // calls.
  static bool hooked = [] {
    ProcessState::AddResetHook([] { faults.clear(); });
    return true;
  }();
  (void)hooked;
  return faults;
}
}  // namespace

void ContentFaults::Report(const std::string& fault) {
  Log::Error(fault);
  auto& all = Faults();
  if (std::find(all.begin(), all.end(), fault) == all.end()) all.push_back(fault);
}

bool ContentFaults::Any() { return !Faults().empty(); }

const std::vector<std::string>& ContentFaults::All() { return Faults(); }

void ContentFaults::Clear() { Faults().clear(); }

}  // namespace pm
