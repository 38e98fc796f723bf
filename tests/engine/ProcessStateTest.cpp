/*
 * Changes one piece of process-wide state at a time, resets, and asks a per-case check whether the
 * value looks untouched. The assets root is set first, since the resource case has to reload a
 * real file after the reset.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

#include "platform/engine/ProcessState.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"

using namespace pm;

namespace {
// Every process-wide value comes back fresh after a reset, as after a restart.
TEST(ProcessStateTest, ResetGivesEveryProcessWideValueAFreshStart) {
  Resources::SetRoot(PANMIRE_ASSETS);
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<bool()> fresh;
  };
  // Static, so the captureless lambdas below can use it.
  static ProcessLocal<int> counter;
  const Case cases[] = {
      {"a process-local value", [] { counter.get() = 7; }, [] { return counter.get() == 0; }},
      {"a cached resource replaced at run time",
       [] {
         Resources::Put("config/Matter", nlohmann::json{{"replaced", true}});
       },
       [] {
         const nlohmann::json* j = Resources::LoadJson("config/Matter");
         return j && !j->contains("replaced");
       }},
      {"the random sequence",
       [] {
         Random::InitState(99);
         Random::NextUInt();
       },
       [] {
         // The loop has just reset, so this is the first number of a fresh sequence; another reset
         // must bring the same number again.
         uint32_t first = Random::NextUInt();
         ProcessState::Reset();
         return Random::NextUInt() == first;  // the default sequence starts again each time
       }},
  };
  for (const auto& c : cases) {
    c.change();
    ProcessState::Reset();
    EXPECT_TRUE(c.fresh()) << c.what;
  }
  EXPECT_EQ(Resources::Root(), PANMIRE_ASSETS) << "the assets folder is the host's setting, kept";
}
}  // namespace
