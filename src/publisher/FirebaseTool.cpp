#include "publisher/FirebaseTool.h"

#include <charconv>

#include "platform/engine/Log.h"
#include "platform/services/Services.h"
#include "publisher/OrvoInnerParams.h"
#include "publisher/PXNParams.h"

namespace {
pm::RemoteConfigService* Service() { return pm::Services::Get().remoteConfig.get(); }

template <class T>
std::optional<T> ParseNumber(const std::string& s) {
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}
}  // namespace

void FirebaseTool::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  for (const auto& [key, value] : OrvoInnerParams::OnlineParamDic()) mConfigDic.emplace(key, std::to_string(value));
  for (const auto& [key, value] : PXNParams::OnlineParamDic()) {
    if (!mConfigDic.emplace(key, PXNParams::Text(value)).second)
      pm::Log::Error("[FirebaseTool] parameter \"", key, "\" is in two default tables");
  }
  auto* s = Service();
  if (!s) {
    pm::Log::Error("[FirebaseTool] no remote-configuration service; built-in values only");
    return;
  }
  s->CheckDependencies([](pm::RemoteDependencyStatus status) {
    if (auto* f = FirebaseTool::Existing()) f->InitDone(status);
  });
}

void FirebaseTool::InitDone(pm::RemoteDependencyStatus status) {
  if (status != pm::RemoteDependencyStatus::Available) {
    mIsReady = false;
    pm::Log::Error("Could not resolve all Firebase dependencies: Unavailable");
    return;
  }
  pm::Log::Info("Firebase init successfully!!");
  mIsReady = true;
  OnInitializeDone.Invoke();
  InitRemoteConfig();
}

void FirebaseTool::InitRemoteConfig() {
  auto* s = Service();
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
  mIsRemoteConfigReady = true;
  pm::Log::Info("firebase remote config ready");
  switch (status) {
    case pm::RemoteFetchStatus::Success:
      pm::Log::Info("Remote data loaded and ready.");
      OnRemoteConfigSucceed.Invoke();
      break;
    case pm::RemoteFetchStatus::Throttled:
      pm::Log::Info("Fetch throttled");
      OnRemoteConfigFail.Invoke();
      break;
    case pm::RemoteFetchStatus::Failure:
      pm::Log::Info("Fetch failed for unknown reason");
      OnRemoteConfigFail.Invoke();
      break;
    case pm::RemoteFetchStatus::Pending:
      pm::Log::Info("Latest Fetch call still pending.");
      OnRemoteConfigFail.Invoke();
      break;
  }
}

std::optional<std::string> FirebaseTool::RemoteValue(const std::string& key) const {
  if (!mIsReady || !mIsConfigDone()) return std::nullopt;
  auto* s = Service();
  return s ? s->GetValue(key) : std::nullopt;
}

std::optional<std::string> FirebaseTool::Lookup(const std::string& key) const {
  if (auto v = RemoteValue(key)) return v;
  if (auto it = mConfigDic.find(key); it != mConfigDic.end()) return it->second;
  // Before Initialize the built-in tables still answer.
  for (const auto& [k, v] : OrvoInnerParams::OnlineParamDic())
    if (k == key) return std::to_string(v);
  for (const auto& [k, v] : PXNParams::OnlineParamDic())
    if (k == key) return PXNParams::Text(v);
  pm::Log::Error("[FirebaseTool] unknown parameter \"", key, "\"");
  return std::nullopt;
}

std::string FirebaseTool::GetString(const std::string& key, const std::string& def) const {
  return Lookup(key).value_or(def);
}

int FirebaseTool::GetInt(const std::string& key, int def) const {
  auto v = Lookup(key);
  if (!v) return def;
  if (auto n = ParseNumber<int64_t>(*v)) return static_cast<int>(*n);
  pm::Log::Error("[FirebaseTool] parameter \"", key, "\" is not a whole number: \"", *v, "\"");
  return def;
}

bool FirebaseTool::GetBool(const std::string& key, bool def) const {
  auto v = Lookup(key);
  if (!v) return def;
  if (*v == "True" || *v == "true") return true;
  if (*v == "False" || *v == "false") return false;
  pm::Log::Error("[FirebaseTool] parameter \"", key, "\" is not True or False: \"", *v, "\"");
  return def;
}

double FirebaseTool::GetDouble(const std::string& key, double def) const {
  auto v = Lookup(key);
  if (!v) return def;
  try {
    size_t used = 0;
    double d = std::stod(*v, &used);
    if (used == v->size()) return d;
  } catch (const std::exception&) {}
  pm::Log::Error("[FirebaseTool] parameter \"", key, "\" is not a number: \"", *v, "\"");
  return def;
}
