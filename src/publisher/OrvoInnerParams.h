#pragma once
#include <string>
#include <utility>
#include <vector>

// Built-in defaults of the advert layer's online parameters, in key order.
class OrvoInnerParams {
 public:
  using Table = std::vector<std::pair<std::string, int>>;
  static const Table& OnlineParamDic();
};
