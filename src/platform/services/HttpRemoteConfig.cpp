/*
 * Fetches remote parameters over the web and activates them only when the whole answer is usable.
 * The request's callback sorts the answer into a status, parses the body within tight limits, and
 * either activates the object or logs the reason.
 */
#include "platform/services/HttpRemoteConfig.h"

#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/MainLoop.h"
#include "platform/services/Services.h"
#include "platform/services/WebRequest.h"

namespace pm {

void HttpRemoteConfig::FetchAndActivate(std::function<void(RemoteFetchStatus)> done) {
  WebRequests* web = Services::Get().web.get();
  if (!web) {
    Log::Error("RemoteConfig: no web requests here; the defaults stay in use");
    // Posted, so the caller gets its answer from the main loop and not from inside this call.
    MainLoop::Post(0, [done = std::move(done)] {
      if (done) done(RemoteFetchStatus::Failure);
    });
    return;
  }
  WebRequest r;
  r.url = url_;
  r.headers = {{"Accept", "application/json"}};
  r.timeoutSeconds = timeoutSeconds;
  r.maxResponseBytes = kMaxBytes;
  std::weak_ptr<int> life = alive();
  web->Send(std::move(r), [this, life, done = std::move(done)](WebResponse resp) {
    // Comes before any member is used; if this object is gone, `done` is not called either.
    if (life.expired()) return;
    RemoteFetchStatus status = RemoteFetchStatus::Success;
    std::string why;
    nlohmann::json values;
    if (!resp.ok()) {
      why = resp.Describe();
      status = resp.status == 429 ? RemoteFetchStatus::Throttled : RemoteFetchStatus::Failure;
    } else {
      JsonLimits limits;
      limits.maxBytes = kMaxBytes;
      limits.maxDepth = 8;
      // An empty `why` is the sign of success: [1] parses but is no object, so it fails as well.
      if (!ParseJsonBounded(resp.body, limits, values, why))
        why = "not JSON (" + why + ")";
      else if (!values.is_object())
        why = "not a JSON object";
      if (!why.empty()) status = RemoteFetchStatus::Failure;
    }
    if (status == RemoteFetchStatus::Success)
      Activate(values);
    else
      Log::Error("RemoteConfig: ", UrlForLog(url_), ": ", why, "; the values in use stay");
    if (done) done(status);
  });
}

}  // namespace pm
