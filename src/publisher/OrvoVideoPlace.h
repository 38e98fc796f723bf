#pragma once
#include <string>

// Where a rewarded advert was asked for, shown and paid (the game passes one placement for all three).
struct OrvoVideoPlace {
  std::string ClickPlace;
  std::string ShowPlace;
  std::string RewardPlace;
};
