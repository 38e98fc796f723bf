#pragma once
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

// Reads a JSON object field by field into plain records. Present fields must
// have the right type; a missing required field is a problem; a missing
// optional field keeps its default. Only the first problem is kept, with the
// JSON path of the field ("allMap[2].unlockData.workerUnlockPay: missing").
class JsonReader {
 public:
  JsonReader(const nlohmann::json& object, std::string path, std::string& error)
      : json_(object), path_(std::move(path)), error_(error) {}

  // A field every readable object has.
  template <class T>
  bool Core(const char* key, T& out) {
    return Field(key, out, true);
  }
  // A field that may be absent (added by later builds, or with a default).
  template <class T>
  bool Opt(const char* key, T& out) {
    return Field(key, out, false);
  }

  bool Has(const char* key) const { return json_.contains(key); }
  bool ok() const { return error_.empty(); }
  void Fail(const std::string& where, const std::string& what) { SetError(error_, where, what); }
  std::string PathOf(const char* key) const { return Join(path_, key); }
  const std::string& path() const { return path_; }
  std::string& error() { return error_; }

  static std::string Join(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }
  static void SetError(std::string& error, const std::string& where, const std::string& what) {
    if (error.empty()) error = (where.empty() ? std::string("(top)") : where) + ": " + what;
  }

 private:
  template <class T>
  bool Field(const char* key, T& out, bool required);

  const nlohmann::json& json_;
  std::string path_;
  std::string& error_;
};

// Value readers, one overload per type; records provide ReadFields(JsonReader&, T&),
// enumerations read by name provide their own overload.
bool ReadJson(const nlohmann::json& v, const std::string& path, std::string& error, bool& out);
bool ReadJson(const nlohmann::json& v, const std::string& path, std::string& error, int& out);
bool ReadJson(const nlohmann::json& v, const std::string& path, std::string& error, float& out);
bool ReadJson(const nlohmann::json& v, const std::string& path, std::string& error, std::string& out);
bool ReadJson(const nlohmann::json& v, const std::string& path, std::string& error, pm::Vector2& out);

template <class T>
concept JsonRecord = requires(JsonReader& r, T& t) {
  ReadFields(r, t);
};

template <JsonRecord T>
bool ReadJson(const nlohmann::json& v, const std::string& path, std::string& error, T& out) {
  if (!v.is_object()) {
    JsonReader::SetError(error, path, "expected an object, got " + std::string(v.type_name()));
    return false;
  }
  JsonReader r(v, path, error);
  ReadFields(r, out);
  return r.ok();
}

template <class T>
bool ReadJson(const nlohmann::json& v, const std::string& path, std::string& error, std::vector<T>& out) {
  if (!v.is_array()) {
    JsonReader::SetError(error, path, "expected an array, got " + std::string(v.type_name()));
    return false;
  }
  std::vector<T> items;
  items.reserve(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    T item{};
    if (!ReadJson(v[i], path + "[" + std::to_string(i) + "]", error, item)) return false;
    items.push_back(std::move(item));
  }
  out = std::move(items);
  return true;
}

// null reads as "none".
template <class T>
bool ReadJson(const nlohmann::json& v, const std::string& path, std::string& error, std::optional<T>& out) {
  if (v.is_null()) {
    out.reset();
    return true;
  }
  T value{};
  if (!ReadJson(v, path, error, value)) return false;
  out = std::move(value);
  return true;
}

template <class T>
bool JsonReader::Field(const char* key, T& out, bool required) {
  if (!error_.empty()) return false;
  auto it = json_.find(key);
  if (it == json_.end()) {
    if (required) Fail(PathOf(key), "missing");
    return false;
  }
  return ReadJson(*it, PathOf(key), error_, out);
}

// Reads a whole record from `j` ("" when it reads, else the first problem).
template <JsonRecord T>
std::string ReadRecord(const nlohmann::json& j, T& out, const std::string& rootPath = "") {
  std::string error;
  T value{};
  if (ReadJson(j, rootPath, error, value)) out = std::move(value);
  return error;
}
