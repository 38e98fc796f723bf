/*
 * Keeps one parameter's value current by asking for the remote value on every read. A changed
 * value is stored, reported if wanted, and cached in the preferences under the parameter's key; an
 * equal one causes no work.
 */
#include "publisher/OrvoOnlineParam.h"

#include "platform/engine/Log.h"
#include "publisher/OrvoAnalyticsManager.h"
#include "publisher/OrvoUtils.h"
#include "publisher/QZTools.h"

OrvoOnlineParam::OrvoOnlineParam(std::string _key, std::string _defaultValue, bool _uploadDirectly)
    : Key(std::move(_key)), needUploadDirectly(_uploadDirectly), defaultValue(std::move(_defaultValue)) {}

void OrvoOnlineParam::InitValue(const std::string& _newValue) { defaultValue = _newValue; }

void OrvoOnlineParam::UpdateValueByKey(const std::string& newValue) {
  // Reads refresh the value every time: only a change is news.
  if (newValue == defaultValue) return;
  // Stored before the report, so the same value read again stops at the comparison above and is
  // reported once.
  defaultValue = newValue;
  // Key "IV1_PerM" changing to "3" is reported as the event "IV1_PerM_3".
  if (needUploadDirectly) OrvoAnalyticsManager::LogEventByUmeng(Key + "_" + newValue);
  SaveOnlineValue2Local(Key, newValue);
}

const std::string& OrvoOnlineParam::DefaultValue() {
  std::string tempOnlineValue = QZTools::ConfigValueForKey(Key);
  pm::Log::Debug("value ----- tempOnlineValue : ", tempOnlineValue);
  // An empty remote value counts as no value: the current one stays.
  if (!tempOnlineValue.empty()) UpdateValueByKey(tempOnlineValue);
  // A reference to the member, so a later update changes what the caller sees; copy it to keep it.
  return defaultValue;
}

void OrvoOnlineParam::SaveOnlineValue2Local(const std::string& _key, const std::string& _value) {
  OrvoUtils::SavePlayerPrefsStringByKeyValue(_key, _value);
}

std::string OrvoOnlineParam::GetOnlineValueFromLocal(const std::string& _key, const std::string& _defaultValue) {
  return OrvoUtils::GetPlayerPrefsStringByKey(_key, _defaultValue);
}
