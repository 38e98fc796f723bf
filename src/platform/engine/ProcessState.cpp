/*
 * Keeps one process-wide list of callbacks, built on first use so static initialisers can add to
 * it, and runs it on reset.
 */
#include "platform/engine/ProcessState.h"

#include <vector>

namespace pm {
namespace {
std::vector<std::function<void()>>& Hooks() {
  static std::vector<std::function<void()>> h;
  return h;
}
}  // namespace

void ProcessState::AddResetHook(std::function<void()> hook) { Hooks().push_back(std::move(hook)); }

void ProcessState::Reset() {
  for (auto& h : Hooks()) h();
}

}  // namespace pm
