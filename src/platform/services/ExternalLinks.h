#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/services/WebRequest.h"

namespace pm {

// Opens an outside address (store pages, policy pages). Only http(s)
// addresses without spaces or control characters are opened; anything else
// is refused.
class ExternalLinks {
 public:
  virtual ~ExternalLinks() = default;
  virtual bool Open(const std::string& url) = 0;
};

// Records every address opened (headless: the dump lists them) and hands it
// to `forward` where a shell opens it: a browser tab on the web, the system
// browser on the desktop.
class RecordingExternalLinks : public ExternalLinks {
 public:
  bool Open(const std::string& url) override {
    if (!IsWebUrl(url)) return false;
    opened.push_back(url);
    if (forward) forward(url);
    return true;
  }
  std::vector<std::string> opened;
  std::function<void(const std::string&)> forward;
};

}  // namespace pm
