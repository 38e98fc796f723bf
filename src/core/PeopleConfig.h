#pragma once

class JsonReader;

// One upgrade level of a character.
class PeopleConfig {
 public:
  float moveSpeed = 0;
  int takeMax = 0;  // items it can carry
  int upPay = 0;    // coins to reach the next level
  float aniSpeed = 1;
};

void ReadFields(JsonReader& r, PeopleConfig& d);
