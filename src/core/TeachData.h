/*
 * Holds ten tutorial flags that start false and are looked up by step number or visited by name.
 */
#pragma once
#include "core/JsonReader.h"

// Tutorial steps finished.
class TeachData {
 public:
  bool Teach_1 = false;
  bool Teach_2 = false;
  bool Teach_3 = false;
  bool Teach_4 = false;
  bool Teach_5 = false;
  bool Teach_6 = false;
  bool Teach_7 = false;
  bool Teach_8 = false;
  bool Teach_9 = false;
  bool Teach_10 = false;

  // The flags in step order (Teach_1 first), for code that walks the steps.
  bool* Step(int number);
  // False outside 1 to 10, so a step that does not exist never counts as done.
  bool Done(int number) const;

  bool operator==(const TeachData&) const = default;

  // Self may be const or not, so one list serves both. A new flag needs a line here and an entry
  // in the arrays of Step and Done.
  template <class Self, class V>
  static void Fields(Self& d, V& v) {
    v.Opt("Teach_1", d.Teach_1);
    v.Opt("Teach_2", d.Teach_2);
    v.Opt("Teach_3", d.Teach_3);
    v.Opt("Teach_4", d.Teach_4);
    v.Opt("Teach_5", d.Teach_5);
    v.Opt("Teach_6", d.Teach_6);
    v.Opt("Teach_7", d.Teach_7);
    v.Opt("Teach_8", d.Teach_8);
    v.Opt("Teach_9", d.Teach_9);
    v.Opt("Teach_10", d.Teach_10);
  }
};
