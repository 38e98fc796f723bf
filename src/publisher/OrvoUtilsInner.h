#pragma once

// The login facts, kept in the publisher's preferences: the first login's
// date-time, the login days up to the next-day login, and whether today is
// the first login day.
class OrvoUtilsInner {
 public:
  // True on the local calendar date of the first login (for this run: set
  // at start-up by Check2DaysLogin).
  static bool isFirstDayLogin();
  // Once a start-up: counts launch days up to 2 and sends "next_day_login"
  // to the attribution service when the second one is the day after the first.
  static void Check2DaysLogin();
  // The first start-up stores its date-time under "FirstLoginTime".
  static void SaveFirstLoginTime();
};
