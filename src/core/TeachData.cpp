/*
 * Maps step numbers 1 to 10 to their flags; any other number gives null from Step and false from
 * Done.
 */
#include "core/TeachData.h"

bool* TeachData::Step(int number) {
  bool* all[] = {&Teach_1, &Teach_2, &Teach_3, &Teach_4, &Teach_5, &Teach_6, &Teach_7, &Teach_8, &Teach_9, &Teach_10};
  return number >= 1 && number <= 10 ? all[number - 1] : nullptr;
}

bool TeachData::Done(int number) const {
  const bool all[] = {Teach_1, Teach_2, Teach_3, Teach_4, Teach_5, Teach_6, Teach_7, Teach_8, Teach_9, Teach_10};
  return number >= 1 && number <= 10 && all[number - 1];
}
