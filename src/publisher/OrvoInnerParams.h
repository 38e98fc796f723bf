#pragma once
#include <string>
#include <utility>
#include <vector>

// Built-in defaults of the advert layer's online parameters (all whole numbers).
class OrvoInnerParams {
 public:
  using Table = std::vector<std::pair<std::string, int>>;
  // The thirteen parameters in key order.
  static const Table& OnlineParamDic();
};
