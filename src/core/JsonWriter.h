#pragma once
#include <nlohmann/json.hpp>
#include <optional>

#include "core/JsonReader.h"

// Writes a record's fields under their names (the field list of
// JsonReader.h). Only the files that turn records into JSON include this.
class JsonWriter {
 public:
  explicit JsonWriter(nlohmann::json& object) : json_(object) { json_ = nlohmann::json::object(); }
  template <class T, class Rule = NoRule>
  void Key(const char* key, const T& value, const Rule& = {}) {
    Put(key, value);
  }
  template <class T, class Rule = NoRule>
  void Core(const char* key, const T& value, const Rule& = {}) {
    Put(key, value);
  }
  template <class T, class Rule = NoRule>
  void Opt(const char* key, const T& value, const Rule& = {}) {
    Put(key, value);
  }

 private:
  template <class T>
  void Put(const char* key, const T& value) {
    json_[key] = nlohmann::json(value);
  }
  template <class T>
  void Put(const char* key, const std::optional<T>& value) {
    json_[key] = value ? nlohmann::json(*value) : nlohmann::json(nullptr);
  }
  nlohmann::json& json_;
};

// nlohmann's conversion of a saved record (found by argument-dependent lookup).
template <FieldListRecord T>
void to_json(nlohmann::json& j, const T& d) {
  JsonWriter w(j);
  T::Fields(d, w);
}
