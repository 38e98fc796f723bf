/*
 * Pins down seeding, range limits and the independence of streams for the global generator. Each
 * test seeds first, so its draws do not depend on tests run before it.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/Random.h"

using namespace pm;

TEST(RandomTest, SameSeedSameSequence) {
  auto draw = [] {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) out.push_back(static_cast<float>(Random::Range(0, 1000)) + Random::value());
    return out;
  };
  Random::InitState(42);
  auto a = draw();
  Random::InitState(42);
  auto b = draw();
  Random::InitState(43);
  auto c = draw();
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(RandomTest, IntegerRangesExcludeTheTopFloatRangesIncludeIt) {
  Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(1, 4));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(-3, -2), -3);
  // Starting at the wrong ends makes the first draw replace both.
  float lo = 1, hi = 0;
  for (int i = 0; i < 200000; ++i) {
    float v = Random::Range(2.0f, 3.0f);
    ASSERT_GE(v, 2.0f);
    ASSERT_LE(v, 3.0f);
    lo = std::min(lo, v - 2.0f);
    hi = std::max(hi, v - 2.0f);
  }
  // With even draws, about 20 of the 200000 land within 1e-4 of each end.
  EXPECT_LT(lo, 1e-4f);
  EXPECT_GT(hi, 1.0f - 1e-4f);
}

TEST(RandomTest, StreamsDoNotDisturbTheGlobalSequence) {
  Random::InitState(9);
  int first = Random::Range(0, 1 << 30);
  Random::InitState(9);
  RandomStream s(123);
  // Ten draws here would shift the next global number if the stream shared its state.
  for (int i = 0; i < 10; ++i) s.NextUInt();
  EXPECT_EQ(Random::Range(0, 1 << 30), first);
}
