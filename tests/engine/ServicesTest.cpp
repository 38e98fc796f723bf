/*
 * Small checks of services around the game: text lookup, a settable clock, external links and
 * pointer events relayed from a node. Each test builds the object it needs and compares its
 * answers directly.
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
  EXPECT_NE(loc.Get("NoCoin"), "NoCoin");
  // Different answers per language show that the argument selects the text.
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
  // 87402 seconds plus the 28800 of the offset make 116202: one full day and 29802 seconds, which
  // is 08:16:42.
  EXPECT_EQ(clock.LocalNow().tm_hour, 8);
  // With false the clock ignores the engine's time and stays at its start.
  ManualClock fixed(50, false);
  engine.Advance(1.0);
  EXPECT_EQ(fixed.UtcNowSeconds(), 50);
}

TEST(ExternalLinksTest, OnlyWebAddressesOpen) {
  RecordingExternalLinks links;
  EXPECT_TRUE(links.Open("https://example.org/privacy"));
  EXPECT_FALSE(links.Open("file:///etc/passwd"));
  EXPECT_FALSE(links.Open("javascript:alert(1)"));
  // Refused addresses are not recorded either.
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
  // A null node gives null back instead of a crash.
  EXPECT_EQ(Event_OnVessaEvent::Add(nullptr), nullptr);
}
