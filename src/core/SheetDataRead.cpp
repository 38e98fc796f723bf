/*
 * Reads a range of a sheet with two web requests, one after the other. Start posts the
 * credentials, TokenDone puts the answer's token into the range request, and RangeDone passes the
 * rows to the callback. The callbacks of the requests share ownership of the reader, so its
 * creator may let go of it after Start. The step only moves forward, so one reader serves one
 * read, and an ending without rows leaves the caller's callback uncalled.
 */
#include "core/SheetDataRead.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/services/Files.h"
#include "platform/services/Services.h"
#include "platform/services/WebRequest.h"

namespace {
constexpr size_t kMaxAnswer = size_t{4} << 20;
constexpr float kTimeoutSeconds = 15;

// Only the start of an error page goes into the log.
std::string Opening(const std::string& text) { return text.size() <= 200 ? text : text.substr(0, 200) + "..."; }

// Succeeds only for a JSON object, so callers can look up keys in `out` without testing its type
// first.
bool Parse(const std::string& text, nlohmann::json& out) {
  pm::JsonLimits limits;
  limits.maxBytes = kMaxAnswer;
  limits.maxDepth = 16;
  std::string why;
  return pm::ParseJsonBounded(text, limits, out, why) && out.is_object();
}
}  // namespace

SheetDataRead::SheetDataRead(SheetServiceSettings settings, std::string id, std::string where, Call call)
    : settings_(std::move(settings)), id_(std::move(id)), where_(std::move(where)), call_(std::move(call)) {}

std::string SheetDataRead::RangeUrl(const std::string& urlTemplate, const std::string& sheetToken,
                                    const std::string& id, const std::string& where) {
  std::string out;
  out.reserve(urlTemplate.size() + sheetToken.size() + id.size() + where.size());
  for (char c : urlTemplate) {
    if (c == '*')
      out += pm::PercentEncode(sheetToken);
    else if (c == '^')
      out += pm::PercentEncode(id);
    else if (c == '@')
      out += pm::PercentEncode(where);
    else
      out += c;
  }
  return out;
}

// The handle gives null once the driver is destroyed. A disabled component or an inactive node, or
// parent of it, counts as not alive too.
bool SheetDataRead::DriverAlive() const {
  const pm::Component* d = driver_.get();
  return d && d->enabled() && d->node() && d->node()->activeInHierarchy();
}

bool SheetDataRead::Start(pm::Component* driver) {
  // Set before the test because DriverAlive reads it.
  driver_ = pm::Handle<pm::Component>::From(driver);
  auto* web = pm::Services::Get().web.get();
  if (step_ != Step::NotStarted || !DriverAlive() || !web) {
    pm::Log::Error("SheetData: the reader needs a scene object active in the scene to run it, once");
    return false;
  }
  // Set before sending, so an answer delivered from within Send would find the right step and not
  // be overwritten.
  step_ = Step::Token;
  nlohmann::ordered_json body = {{"app_id", settings_.AppID}, {"app_secret", settings_.AppSecret}};
  pm::WebRequest r;
  r.method = "POST";
  r.url = settings_.GetTokenAPI;
  r.headers = {{"Content-Type", "application/json; charset=utf-8"}};
  r.body = body.dump();
  r.timeoutSeconds = kTimeoutSeconds;
  r.maxResponseBytes = 64 << 10;
  // shared_from_this needs the reader to be owned by a shared_ptr; on any other object it throws.
  web->Send(std::move(r), [self = shared_from_this()](pm::WebResponse resp) { self->TokenDone(std::move(resp)); });
  return true;
}

void SheetDataRead::TokenDone(pm::WebResponse resp) {
  if (!DriverAlive()) {
    step_ = Step::Done;
    return;
  }
  std::string token;
  if (!resp.ok()) {
    pm::Log::Error("请求TOKEN发生错误：", resp.Describe(), " ",
                   resp.error == pm::WebError::HttpStatus ? "True" : "False");
  } else {
    nlohmann::json j;
    if (Parse(resp.body, j) && j.contains("tenant_access_token") && j["tenant_access_token"].is_string()) {
      token = j["tenant_access_token"].get<std::string>();
      pm::Log::Info("SheetData: token obtained");
    } else {
      pm::Log::Error("请求TOKEN发生错误：the answer holds no tenant_access_token False");
    }
  }
  step_ = Step::Range;
  pm::WebRequest r;
  r.url = RangeUrl(settings_.SheetRangeDataAPI, settings_.SheetToken_ColorMaster, id_, where_);
  r.headers = {{"Content-Type", "application/json;charset=utf-8"}, {"Authorization", "Bearer " + token}};
  r.timeoutSeconds = kTimeoutSeconds;
  r.maxResponseBytes = kMaxAnswer;
  // Looked up again because the service may have gone while the token request was in flight.
  auto* web = pm::Services::Get().web.get();
  if (!web) {
    step_ = Step::Done;
    return;
  }
  web->Send(std::move(r), [self = shared_from_this()](pm::WebResponse resp) { self->RangeDone(std::move(resp)); });
}

void SheetDataRead::RangeDone(pm::WebResponse resp) {
  // Set first, so done() is already true inside the callback and on each early return.
  step_ = Step::Done;
  if (!DriverAlive()) return;
  if (!resp.ok()) {
    pm::Log::Error("请求范围数据失败：", resp.Describe(), " ", Opening(resp.body));
    return;
  }
  nlohmann::json j;
  const nlohmann::json* rows = nullptr;
  // Each level is tested before it is indexed: on a non-const json, operator[] adds a missing key
  // to an object and throws on a value such as a string or number.
  if (Parse(resp.body, j) && j.contains("data") && j["data"].is_object() && j["data"].contains("valueRange") &&
      j["data"]["valueRange"].is_object() && j["data"]["valueRange"].contains("values") &&
      j["data"]["valueRange"]["values"].is_array())
    rows = &j["data"]["valueRange"]["values"];
  if (!rows) {
    pm::Log::Error("请求范围数据失败：the answer holds no data.valueRange.values ", Opening(resp.body));
    return;
  }
  pm::Log::Info("SheetData: ", rows->size(), " rows of ", id_);
  // The rows live in `j`, which ends with this method, so the callback must copy what it wants to
  // keep. An empty array is passed on as well.
  if (call_) call_(*rows);
}
