#pragma once
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Delegate.h"
#include "platform/services/RemoteConfig.h"
#include "publisher/NormalSingleton.h"

struct OrvoAdInfo;

// The remote-configuration wrapper: a table of default parameters handed to
// the service, values fetched and activated asynchronously, typed lookups.
// Until the service is ready and both the defaults and the fetch are done,
// lookups answer the table. Every fetched value is checked
// (OnlineParamRules) before it is used: one that fails keeps its built-in
// value and is logged and listed with why. The values of the last good fetch
// are kept in the preferences and stand in when a later start-up's fetch
// fails. Also the remote-configuration service's own analytics and the
// advert revenue events.
class FirebaseTool : public NormalSingleton<FirebaseTool> {
 public:
  std::map<std::string, std::string> mConfigDic;
  bool mIsReady = false;
  bool mIsDefaultConfigReady = false;
  bool mIsRemoteConfigReady = false;
  pm::Delegate<> OnInitializeDone;
  pm::Delegate<> OnRemoteConfigSucceed;
  pm::Delegate<> OnRemoteConfigFail;

  // The preferences key (with the publisher's prefix) of the last good values.
  static constexpr const char* kCacheKey = "FirebaseRemoteValues";
  static constexpr const char* kRevenueKey = "ad_revenue";

  bool IsReady() const { return mIsReady; }
  bool mIsConfigDone() const { return mIsDefaultConfigReady && mIsRemoteConfigReady; }
  // All three flags: lookups answer the checked remote values.
  bool UsesRemoteValues() const { return mIsReady && mIsConfigDone(); }

  void Initialize();
  // `def` answers only for a key that is in no table (logged).
  std::string GetString(const std::string& key, const std::string& def) const;
  int GetInt(const std::string& key, int def) const;
  bool GetBool(const std::string& key, bool def) const;
  double GetDouble(const std::string& key, double def) const;
  // The value in use from the service (a checked fetched value, else the
  // built-in one) once it is ready with its defaults and a fetch; nothing before.
  std::optional<std::string> RemoteValue(const std::string& key) const;

  // The service's own analytics; only once it is ready.
  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);
  void LogEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& parameters);
  // When an interstitial ("iv") or rewarded ("rv") advert is shown:
  // "Single_Ads_Revenue" for it, and "Total_Ads_Revenue" with the sum since
  // the last one once the sum reaches 0.01 (the sum is kept under "ad_revenue").
  void RecordAdRevenue(const OrvoAdInfo* adInfo, const std::string& adType);

  struct Rejected {
    std::string key, why;
  };
  const std::vector<Rejected>& rejected() const { return rejected_; }
  // {"ready": bool, "values": {key: value in use}, "rejected": [{"key", "why"}]} for the dump.
  nlohmann::json DumpJson() const;

 private:
  std::optional<std::string> Lookup(const std::string& key) const;
  void InitDone(pm::RemoteDependencyStatus status);
  void InitRemoteConfig();
  void FetchDone(pm::RemoteFetchStatus status);
  // Values in use from `remote` (key -> fetched text), each checked.
  void Accept(const std::map<std::string, std::string>& remote, bool fromCache);
  std::map<std::string, std::string> CachedValues() const;
  void SendRevenue(const char* event, const OrvoAdInfo& info, double value, const std::string& adType);
  bool initialized_ = false;
  std::map<std::string, std::string> inUse_;
  std::vector<Rejected> rejected_;
};
