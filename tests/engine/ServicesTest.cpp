/*
 * Checks four small services against known answers: text lookup by term, a clock driven by hand,
 * the filter on outgoing links, and the pointer event relay attached to a scene node. The tests
 * share no local objects; those that need game time or a scene build their own Engine first and
 * then advance it or create nodes in it.
 */
#include <gtest/gtest.h>

#include "core/Event_OnVessaEvent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/services/Services.h"

using namespace pm;

TEST(LocalizationTest, MissingTermAnswersTheTermItself) {
  Resources::SetRoot(PANMIRE_ASSETS);
  Localization loc;
  ASSERT_TRUE(loc.Load());
  // A missing term comes back as its own name, so a result that differs from the key proves the
  // term was found.
  EXPECT_NE(loc.Get("NoCoin"), "NoCoin");
  EXPECT_NE(loc.Get("NoCoin", Language::Chinese), loc.Get("NoCoin", Language::English));
  EXPECT_EQ(loc.Get("no_such_term_here"), "no_such_term_here");
}

TEST(ClockTest, ManualClockFollowsGameTimeAndShifts) {
  Engine engine;
  ManualClock clock(1000, true, 8 * 3600);
  engine.Advance(2.0);
  EXPECT_EQ(clock.UtcNowSeconds(), 1002);
  clock.Shift(86400);
  EXPECT_EQ(clock.UtcNowSeconds(), 1002 + 86400);
  // 1970-01-02 00:16:42 UTC is 08:16:42 on the 2nd in UTC+8.
  EXPECT_EQ(clock.LocalDayOfMonth(), 2);
  EXPECT_EQ(clock.LocalNow().tm_hour, 8);
  // With false as the second argument, engine time is ignored: advancing 1.0 s leaves the clock at
  // 50.
  ManualClock fixed(50, false);
  engine.Advance(1.0);
  EXPECT_EQ(fixed.UtcNowSeconds(), 50);
}

// Local dates are worked out in 64 bits, so the daily resets keep their day
// past 2038 wherever time_t has 32 bits (the web build).
TEST(ClockTest, LocalDatesHoldPast2038) {
  // The offset is in seconds east of UTC; weekday counts from Sunday as 0 and yearDay from 0, so
  // 19 January is 18.
  struct Case {
    int64_t utc, offset;
    int year, month, day, hour, minute, second, weekday, yearDay;
  };
  // In the second row, 2147483748 is 03:15:48 UTC on 19 January; four hours less gives 23:15:48 on
  // the 18th.
  const Case cases[] = {
      {2147483647, 0, 2038, 1, 19, 3, 14, 7, 2, 18},
      {int64_t{2147483648} + 100, -4 * 3600, 2038, 1, 18, 23, 15, 48, 1, 17},
      {int64_t{4294967296} + 5, 8 * 3600, 2106, 2, 7, 14, 28, 21, 0, 37},
      {-1, 0, 1969, 12, 31, 23, 59, 59, 3, 364},
      {253402300799, 0, 9999, 12, 31, 23, 59, 59, 5, 364},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utc);
    ManualClock clock(c.utc, false, c.offset);
    std::tm t = clock.LocalNow();
    EXPECT_EQ(t.tm_year + 1900, c.year);
    EXPECT_EQ(t.tm_mon + 1, c.month);
    EXPECT_EQ(clock.LocalDayOfMonth(), c.day);
    EXPECT_EQ(t.tm_hour, c.hour);
    EXPECT_EQ(t.tm_min, c.minute);
    EXPECT_EQ(t.tm_sec, c.second);
    EXPECT_EQ(t.tm_wday, c.weekday);
    EXPECT_EQ(t.tm_yday, c.yearDay);
  }
}

TEST(ExternalLinksTest, OnlyWebAddressesOpen) {
  RecordingExternalLinks links;
  EXPECT_TRUE(links.Open("https://example.org/privacy"));
  EXPECT_FALSE(links.Open("file:///etc/passwd"));
  EXPECT_FALSE(links.Open("javascript:alert(1)"));
  // Refused addresses must not be recorded either, so three attempts leave one entry.
  EXPECT_EQ(links.opened.size(), 1u);
}

TEST(PointerRelayTest, AddReusesTheRelayOfAnObject) {
  Engine engine;
  Node* n = engine.activeScene().CreateNode("Panel");
  Event_OnVessaEvent* a = Event_OnVessaEvent::Add(n);
  EXPECT_EQ(Event_OnVessaEvent::Add(n), a);
  int downs = 0;
  a->OnPointerDownEvent.Add([&](PointerEventData&) { ++downs; });
  PointerEventData e;
  a->OnPointerDown(e);
  a->OnPointerUp(e);  // empty list: nothing to call
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(Event_OnVessaEvent::Add(nullptr), nullptr);
}
