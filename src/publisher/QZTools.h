#pragma once
#include <string>

// The platform tool bridge, as far as the advert layer uses it.
class QZTools {
 public:
  // The remote value of an online parameter: the remote-configuration
  // service's answer once it has its defaults and a fetch; "" before.
  static std::string ConfigValueForKey(const std::string& key);
};
