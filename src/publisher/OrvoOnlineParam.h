#pragma once
#include <string>

// One online parameter of the publisher layer's store: its key and current
// value (the built-in default, then the cached value, then the remote one).
class OrvoOnlineParam {
 public:
  std::string Key;
  bool needUploadDirectly = true;
  std::string defaultValue;  // the current value

  OrvoOnlineParam(std::string _key, std::string _defaultValue, bool _uploadDirectly);
  // Sets the value without telling anyone (start-up).
  void InitValue(const std::string& _newValue);
  // A value that differs from the current one is stored, reported (the
  // event-counting event key_value, when needUploadDirectly) and cached.
  void UpdateValueByKey(const std::string& newValue);
  // The current value, first refreshed from the remote value when there is one.
  const std::string& DefaultValue();
  // The value cached in the preferences under a parameter's key.
  static void SaveOnlineValue2Local(const std::string& _key, const std::string& _value);
  static std::string GetOnlineValueFromLocal(const std::string& _key, const std::string& _defaultValue);
};
