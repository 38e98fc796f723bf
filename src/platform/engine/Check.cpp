/*
 * Turns a failed check into one error log for its file and line while counting the repeats too,
 * with both records held in process state.
 */
#include "platform/engine/Check.h"

#include <set>
#include <string_view>
#include <utility>

#include "platform/engine/ProcessState.h"

namespace pm {
namespace {
struct CheckState {
  std::set<std::pair<std::string, int>> reported;
  int failures = 0;
};
ProcessLocal<CheckState> g_checks;

// The path from the source tree's top folder on ("src/platform/engine/Node.cpp").
std::string_view SourcePath(std::string_view file) {
  // The order of the list decides before the position does: "/x/src/tests/A.cpp" matches "/src/"
  // first and gives "src/tests/A.cpp".
  for (std::string_view top : {"/src/", "/apps/", "/tests/", "/bench/"})
    if (auto at = file.rfind(top); at != std::string_view::npos) return file.substr(at + 1);
  return file;
}
}  // namespace

bool Check::Fail(const char* file, int line, const std::string& message) {
  auto& s = g_checks.get();
  ++s.failures;
  std::string where(SourcePath(file));
  if (s.reported.emplace(where, line).second) Log::Error(message, " (refused at ", where, ":", line, ")");
  return false;
}

int Check::failures() { return g_checks.get().failures; }

}  // namespace pm
