#pragma once
#include <map>
#include <string>

#include "platform/engine/Delegate.h"
#include "platform/services/RemoteConfig.h"
#include "publisher/NormalSingleton.h"

// The remote-configuration wrapper: a table of default parameters handed to
// the service, values fetched and activated asynchronously, typed lookups.
// Until the service is ready and both the defaults and the fetch are done,
// lookups answer the table.
class FirebaseTool : public NormalSingleton<FirebaseTool> {
 public:
  std::map<std::string, std::string> mConfigDic;
  bool mIsReady = false;
  bool mIsDefaultConfigReady = false;
  bool mIsRemoteConfigReady = false;
  pm::Delegate<> OnInitializeDone;
  pm::Delegate<> OnRemoteConfigSucceed;
  pm::Delegate<> OnRemoteConfigFail;

  bool IsReady() const { return mIsReady; }
  bool mIsConfigDone() const { return mIsDefaultConfigReady && mIsRemoteConfigReady; }

  void Initialize();
  // `def` answers only for a key that is in no table (logged).
  std::string GetString(const std::string& key, const std::string& def) const;
  int GetInt(const std::string& key, int def) const;
  bool GetBool(const std::string& key, bool def) const;
  double GetDouble(const std::string& key, double def) const;
  // The service's value (fetched, else the registered default) once it is
  // ready with its defaults and a fetch; nothing before.
  std::optional<std::string> RemoteValue(const std::string& key) const;

 private:
  std::optional<std::string> Lookup(const std::string& key) const;
  void InitDone(pm::RemoteDependencyStatus status);
  void InitRemoteConfig();
  void FetchDone(pm::RemoteFetchStatus status);
  bool initialized_ = false;
};
