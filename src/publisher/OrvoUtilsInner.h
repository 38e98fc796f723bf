#pragma once

// Login facts of the publisher layer, kept for the run.
class OrvoUtilsInner {
 public:
  // The player is on the first day of play (worked out at start-up from the
  // stored login days); advert counts of new players are kept only then.
  static bool& isFirstDayLogin();
};
