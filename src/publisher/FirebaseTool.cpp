/*
 * Keeps configuration parameters as text in two maps: mConfigDic holds the built-in values, inUse_
 * the same keys with accepted fetched or kept values laid over them. Initialize fills both, then
 * service callbacks lead through InitDone and InitRemoteConfig to FetchDone, which rebuilds inUse_
 * through Accept. The typed getters share Lookup, which turns to inUse_ only once all three ready
 * flags are set. Analytics and advert revenue events go out from here too, and are dropped until
 * mIsReady is set.
 */
#include "publisher/FirebaseTool.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/Files.h"
#include "platform/services/Prefs.h"
#include "platform/services/Services.h"
#include "publisher/OnlineParamRules.h"
#include "publisher/OrvoAdInfo.h"
#include "publisher/OrvoAnalyticsManager.h"
#include "publisher/OrvoInnerParams.h"
#include "publisher/OrvoUtils.h"
#include "publisher/PXNParams.h"

namespace {
pm::RemoteConfigService* Service() { return pm::Services::Get().remoteConfig.get(); }

// A refused value may be anything up to the fetch's size limit: the log shows its start.
std::string Shown(const std::string& v) { return v.size() <= 60 ? v : v.substr(0, 60) + "..."; }

// The built-in tables, before Initialize has copied them.
std::optional<std::string> BuiltIn(const std::string& key) {
  for (const auto& [k, v] : OrvoInnerParams::OnlineParamDic())
    if (k == key) return std::to_string(v);
  for (const auto& [k, v] : PXNParams::OnlineParamDic())
    if (k == key) return PXNParams::Text(v);
  return std::nullopt;
}
}  // namespace

void FirebaseTool::Initialize() {
  // A second call must not ask the service again or reset inUse_ to the built-in values.
  if (initialized_) return;
  initialized_ = true;
  for (const auto& [key, value] : OrvoInnerParams::OnlineParamDic()) mConfigDic.emplace(key, std::to_string(value));
  for (const auto& [key, value] : PXNParams::OnlineParamDic()) {
    // emplace keeps the entry already there, so a key in both tables holds the OrvoInnerParams
    // value. BuiltIn searches in the same order and gives the same answer.
    if (!mConfigDic.emplace(key, PXNParams::Text(value)).second)
      pm::Log::Error("[FirebaseTool] parameter \"", key, "\" is in two default tables");
  }
  inUse_ = mConfigDic;
  auto* s = Service();
  if (!s) {
    pm::Log::Error("[FirebaseTool] no remote-configuration service; built-in values only");
    return;
  }
  // The callback looks the instance up instead of capturing this, so an answer that arrives when
  // there is no instance is dropped.
  s->CheckDependencies([](pm::RemoteDependencyStatus status) {
    if (auto* f = FirebaseTool::Existing()) f->InitDone(status);
  });
}

void FirebaseTool::InitDone(pm::RemoteDependencyStatus status) {
  if (status != pm::RemoteDependencyStatus::Available) {
    // With this flag false UsesRemoteValues stays false, and lookups keep answering from
    // mConfigDic.
    mIsReady = false;
    pm::Log::Error("Could not resolve all Firebase dependencies: Unavailable");
    return;
  }
  pm::Log::Info("Firebase init successfully!!");
  // Set before OnInitializeDone is raised, so its listeners can already log events.
  mIsReady = true;
  OnInitializeDone.Invoke();
  InitRemoteConfig();
}

void FirebaseTool::InitRemoteConfig() {
  auto* s = Service();
  // This callback and the fetch's each set their own flag, and mIsConfigDone wants both. Until the
  // defaults are confirmed, lookups answer the built-in values even if the fetch has finished.
  s->SetDefaults(mConfigDic, [] {
    if (auto* f = FirebaseTool::Existing()) {
      f->mIsDefaultConfigReady = true;
      pm::Log::Info("firebase default config ready");
    }
  });
  s->FetchAndActivate([](pm::RemoteFetchStatus status) {
    if (auto* f = FirebaseTool::Existing()) f->FetchDone(status);
  });
}

void FirebaseTool::FetchDone(pm::RemoteFetchStatus status) {
  // Set for a failed fetch as well: the flag means the fetch has ended, and without it the kept
  // values accepted below would not be used.
  mIsRemoteConfigReady = true;
  pm::Log::Info("firebase remote config ready");
  if (status == pm::RemoteFetchStatus::Success) {
    std::map<std::string, std::string> remote;
    // Only keys with a built-in value are asked for, and only differences are collected: with a
    // built-in "3", a fetched "3" adds nothing and a fetched "5" is passed on to Accept.
    if (auto* s = Service())
      for (const auto& [key, builtIn] : mConfigDic)
        if (auto v = s->GetValue(key); v && *v != builtIn) remote[key] = *v;
    // Has to run before the cache is built, because the cache is taken from inUse_ and so leaves
    // out refused values.
    Accept(remote, false);
    // Built from nothing each time, so a parameter that is back at its built-in value drops out of
    // the kept set.
    nlohmann::json cache = nlohmann::json::object();
    for (const auto& [key, value] : inUse_)
      if (value != mConfigDic[key]) cache[key] = value;
    OrvoUtils::SavePlayerPrefsStringByKeyValue(kCacheKey, cache.dump());
    pm::Log::Info("Remote data loaded and ready (last fetch time ", OrvoUtils::NowText(), ").");
    OnRemoteConfigSucceed.Invoke();
    return;
  }
  // A fetch that fails leaves the game as the last good one left it.
  Accept(CachedValues(), true);
  switch (status) {
    case pm::RemoteFetchStatus::Throttled: pm::Log::Info("Fetch throttled until later"); break;
    case pm::RemoteFetchStatus::Failure: pm::Log::Info("Fetch failed for unknown reason"); break;
    case pm::RemoteFetchStatus::Pending: pm::Log::Info("Latest Fetch call still pending."); break;
    case pm::RemoteFetchStatus::Success: break;
  }
  OnRemoteConfigFail.Invoke();
}

void FirebaseTool::Accept(const std::map<std::string, std::string>& remote, bool fromCache) {
  // Starting over from the built-in values means nothing from an earlier call lingers; rejected_
  // likewise describes the latest call alone.
  inUse_ = mConfigDic;
  rejected_.clear();
  for (const auto& [key, value] : remote) {
    auto builtIn = mConfigDic.find(key);
    // Kept values may name a parameter that the tables do not have; it is skipped without being
    // listed as rejected.
    if (builtIn == mConfigDic.end()) continue;
    std::string why = OnlineParamRules::Check(key, value, builtIn->second);
    if (why.empty()) {
      inUse_[key] = value;
      continue;
    }
    rejected_.push_back({key, why});
    pm::Log::Error("[FirebaseTool] ", fromCache ? "kept" : "remote", " parameter ", key, " = \"", Shown(value),
                   "\" refused: ", why, "; the built-in \"", Shown(builtIn->second), "\" stays");
  }
}

std::map<std::string, std::string> FirebaseTool::CachedValues() const {
  std::map<std::string, std::string> out;
  std::string text = OrvoUtils::GetPlayerPrefsStringByKey(kCacheKey, "");
  // Nothing kept yet is no error: the empty map makes Accept leave the built-in values in place.
  if (text.empty()) return out;
  nlohmann::json j;
  std::string why;
  pm::JsonLimits limits;
  // The limit is 1,048,576 bytes. FetchDone writes a single flat object of strings, so little
  // depth is needed.
  limits.maxBytes = size_t{1} << 20;
  limits.maxDepth = 2;
  if (!pm::ParseJsonBounded(text, limits, j, why) || !j.is_object()) {
    pm::Log::Error("[FirebaseTool] the kept remote values are unreadable; the built-in values stay");
    return out;
  }
  for (auto& [k, v] : j.items())
    if (v.is_string()) out[k] = v.get<std::string>();
  return out;
}

// Unlike Lookup, neither falls back to the built-in tables nor logs an unknown key, so a caller
// can tell that no service value is in use yet.
std::optional<std::string> FirebaseTool::RemoteValue(const std::string& key) const {
  if (!UsesRemoteValues()) return std::nullopt;
  auto it = inUse_.find(key);
  return it != inUse_.end() ? std::optional<std::string>(it->second) : std::nullopt;
}

// Tries the sources from most to least specific. The last step reads the static tables, so a
// lookup made before Initialize still finds its value.
std::optional<std::string> FirebaseTool::Lookup(const std::string& key) const {
  if (UsesRemoteValues())
    if (auto it = inUse_.find(key); it != inUse_.end()) return it->second;
  if (auto it = mConfigDic.find(key); it != mConfigDic.end()) return it->second;
  if (auto v = BuiltIn(key)) return v;
  pm::Log::Error("[FirebaseTool] unknown parameter \"", key, "\"");
  return std::nullopt;
}

std::string FirebaseTool::GetString(const std::string& key, const std::string& def) const {
  return Lookup(key).value_or(def);
}

// A value that is found but does not parse is logged and gives `def` too, the same as in GetBool
// and GetDouble.
int FirebaseTool::GetInt(const std::string& key, int def) const {
  auto v = Lookup(key);
  if (!v) return def;
  if (auto n = OnlineParamRules::Int(*v)) return static_cast<int>(*n);
  pm::Log::Error("[FirebaseTool] parameter \"", key, "\" is not a whole number: \"", Shown(*v), "\"");
  return def;
}

bool FirebaseTool::GetBool(const std::string& key, bool def) const {
  auto v = Lookup(key);
  if (!v) return def;
  // Only these four spellings count; "1" or "TRUE" is logged and gives `def`.
  if (*v == "True" || *v == "true") return true;
  if (*v == "False" || *v == "false") return false;
  pm::Log::Error("[FirebaseTool] parameter \"", key, "\" is not True or False: \"", Shown(*v), "\"");
  return def;
}

double FirebaseTool::GetDouble(const std::string& key, double def) const {
  auto v = Lookup(key);
  if (!v) return def;
  if (auto d = OnlineParamRules::Number(*v)) return *d;
  pm::Log::Error("[FirebaseTool] parameter \"", key, "\" is not a number: \"", Shown(*v), "\"");
  return def;
}

void FirebaseTool::LogEvent(const std::string& name) {
  if (!mIsReady) return;
  pm::Log::Info("Firebase log event : ", name);
  LogEvent(name, {});
}

void FirebaseTool::LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
  LogEvent(name, {{parameter, value}});
}

void FirebaseTool::LogEvent(const std::string& name,
                            const std::vector<std::pair<std::string, std::string>>& parameters) {
  if (!mIsReady) return;
  nlohmann::json p = nlohmann::json::object();
  // Values go out as JSON strings, numbers included; if a name is repeated, the last value wins.
  for (const auto& [k, v] : parameters) p[k] = v;
  if (auto* sink = pm::Services::Get().analytics.get()) sink->Send(OrvoAnalyticsManager::kFirebase, name, p);
}

// The amount is passed apart from `info` because the total event reports a sum, while its other
// fields describe the latest advert.
void FirebaseTool::SendRevenue(const char* event, const OrvoAdInfo& info, double value, const std::string& adType) {
  if (!mIsReady) return;
  nlohmann::json p = {{"ad_platform", "Max"},
                      {"ad_source", info.networkName},
                      {"ad_unit_name", info.adUnitIdentifier},
                      {"currency", "USD"},
                      {"value", value},
                      {"ad_type", adType}};
  if (auto* sink = pm::Services::Get().analytics.get()) sink->Send(OrvoAnalyticsManager::kFirebase, event, p);
}

void FirebaseTool::RecordAdRevenue(const OrvoAdInfo* adInfo, const std::string& adType) {
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // revenue, and cannot spoil the running sum.
  if (!adInfo || !(adInfo->revenue > 0)) return;
  SendRevenue("Single_Ads_Revenue", *adInfo, adInfo->revenue, adType);
  auto* prefs = pm::Services::Get().prefs.get();
  double total = adInfo->revenue + (prefs ? prefs->GetFloat(kRevenueKey, 0) : 0);
  // A kept 0.004 plus 0.003 makes 0.007, which is only stored. Another 0.005 makes 0.012, which
  // goes to SendRevenue whole, and the sum starts again from 0. Without preferences the total is
  // just this advert's revenue.
  if (total >= 0.01) {
    // The total is what the event is named for (not this advert's part of it).
    SendRevenue("Total_Ads_Revenue", *adInfo, total, adType);
    total = 0;
  }
  if (prefs) {
    prefs->SetFloat(kRevenueKey, static_cast<float>(total));
    prefs->Save();
  }
}

nlohmann::json FirebaseTool::DumpJson() const {
  nlohmann::json values = nlohmann::json::object();
  if (UsesRemoteValues()) {
    for (const auto& [k, v] : inUse_) values[k] = v;
  } else if (!mConfigDic.empty()) {
    for (const auto& [k, v] : mConfigDic) values[k] = v;
  } else {
    // Before Initialize mConfigDic is empty, so the static tables are read directly and an early
    // dump still shows values.
    for (const auto& [k, v] : OrvoInnerParams::OnlineParamDic()) values[k] = std::to_string(v);
    for (const auto& [k, v] : PXNParams::OnlineParamDic()) values[k] = PXNParams::Text(v);
  }
  nlohmann::json rejected = nlohmann::json::array();
  for (const auto& r : rejected_) rejected.push_back({{"key", r.key}, {"why", r.why}});
  // "ready" stands for all three flags, not mIsReady alone, and so tells whether "values" came
  // from inUse_.
  return {{"ready", UsesRemoteValues()}, {"values", values}, {"rejected", rejected}};
}
