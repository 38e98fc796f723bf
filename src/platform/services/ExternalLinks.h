#pragma once
#include <functional>
#include <string>
#include <vector>

namespace pm {

// Opens an outside address (store pages, policy pages). Only http(s)
// addresses are opened; anything else is refused.
class ExternalLinks {
 public:
  virtual ~ExternalLinks() = default;
  virtual bool Open(const std::string& url) = 0;
  static bool IsWebAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  }
};

class RecordingExternalLinks : public ExternalLinks {
 public:
  bool Open(const std::string& url) override {
    if (!IsWebAddress(url)) return false;
    opened.push_back(url);
    if (forward) forward(url);
    return true;
  }
  std::vector<std::string> opened;
  std::function<void(const std::string&)> forward;
};

}  // namespace pm
