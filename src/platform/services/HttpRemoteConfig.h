#pragma once
#include <string>

#include "platform/services/RemoteConfig.h"

namespace pm {

// Remote parameters from a web address that answers GET with a JSON object
// ({"key": value}). A fetch that fails (no answer, an HTTP error, a timeout,
// too large, not a JSON object) is logged and keeps the values activated
// before; HTTP 429 reads as throttled.
class HttpRemoteConfig : public LocalRemoteConfig {
 public:
  static constexpr size_t kMaxBytes = size_t{1} << 20;
  static constexpr float kTimeoutSeconds = 10;

  explicit HttpRemoteConfig(std::string url) : url_(std::move(url)) {}
  float timeoutSeconds = kTimeoutSeconds;
  void FetchAndActivate(std::function<void(RemoteFetchStatus)> done) override;
  const std::string& url() const { return url_; }

 private:
  std::string url_;
};

}  // namespace pm
