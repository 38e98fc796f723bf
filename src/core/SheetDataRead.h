#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "core/SheetServiceSettings.h"
#include "platform/engine/Handle.h"

namespace pm {
class Component;
struct WebResponse;
}  // namespace pm

// The sheet reader's resumable routine (GameSet::GetData): a token request
// for the application's credentials, then one range read, whose rows go to
// the callback. It waits while each request is in flight and goes on only
// while the scene object driving it lives: destroyed or inactive when an
// answer comes, the routine ends there. The secret and the token go only
// into the requests, never into the log.
class SheetDataRead : public std::enable_shared_from_this<SheetDataRead> {
 public:
  using Call = std::function<void(const nlohmann::json& rows)>;
  enum class Step { NotStarted, Token, Range, Done };

  SheetDataRead(SheetServiceSettings settings, std::string id, std::string where, Call call);
  // The first request goes out now; false (and nothing sent) without a
  // driver active in the scene or when already started.
  bool Start(pm::Component* driver);
  Step step() const { return step_; }
  bool done() const { return step_ == Step::Done; }

  // The range address: the template's "*", "^" and "@" replaced by the
  // sheet token, the sheet id and the range, each percent-encoded, in one
  // pass (a value holding one of the marks is not filled in again).
  static std::string RangeUrl(const std::string& urlTemplate, const std::string& sheetToken, const std::string& id,
                              const std::string& where);

 private:
  bool DriverAlive() const;
  void TokenDone(pm::WebResponse resp);
  void RangeDone(pm::WebResponse resp);

  SheetServiceSettings settings_;
  std::string id_, where_;
  Call call_;
  pm::Handle<pm::Component> driver_;
  Step step_ = Step::NotStarted;
};
