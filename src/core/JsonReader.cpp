/*
 * Turns JSON values into typed fields and collects what is wrong with them in JsonProblems. The
 * ReadJson overloads check type and range first and write their target only on success, so a
 * failed read leaves the caller's default in place. A problem passed to Add becomes a repair or an
 * error, depending on the mode and the strict paths, while Fatal records an error whatever the
 * mode.
 */
#include "core/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

using nlohmann::json;

// Strict paths are matched exactly, so strictness at one path does not extend to the paths below
// it.
bool JsonProblems::repairing(const std::string& where) const {
  return mode_ == Mode::Repair && std::find(strictAt_.begin(), strictAt_.end(), where) == strictAt_.end();
}

void JsonProblems::Add(const std::string& where, const std::string& what) {
  if (repairing(where))
    repairs_.push_back(Join(where, what + " (the default is used)"));
  else
    errors_.push_back(Join(where, what));
}

void JsonProblems::Fatal(const std::string& where, const std::string& what) { errors_.push_back(Join(where, what)); }

void JsonProblems::Repaired(const std::string& where, const std::string& what) {
  repairs_.push_back(Join(where, what));
}

bool JsonReader::Has(const char* key) const { return json_.contains(key); }

// A missing key is fatal for Need::Key, a problem that repair mode can pass for Need::Core, and
// otherwise accepted silently. The result points into json_, so it must not outlive that value.
const json* JsonReader::Find(const char* key, const std::string& where, Need need) {
  auto it = json_.find(key);
  if (it != json_.end()) return &*it;
  if (need == Need::Key) problems_.Fatal(where, "missing");
  if (need == Need::Core) problems_.Add(where, "missing");
  return nullptr;
}

namespace json_value {

bool IsNull(const json& v) { return v.is_null(); }

bool ExpectObject(const json& v, const std::string& path, JsonProblems& problems) {
  if (v.is_object()) return true;
  problems.Add(path, "expected an object, got " + std::string(v.type_name()));
  return false;
}

// Sets size only on success.
bool ExpectArray(const json& v, const std::string& path, JsonProblems& problems, size_t& size) {
  if (!v.is_array()) {
    problems.Add(path, "expected an array, got " + std::string(v.type_name()));
    return false;
  }
  size = v.size();
  return true;
}

const json& At(const json& array, size_t i) { return array[i]; }

// Names must match exactly, case included. The index is the position in names and is written only
// on a match.
bool ExpectName(const json& v, const std::string& path, JsonProblems& problems, std::span<const std::string_view> names,
                size_t& index) {
  std::string all;
  for (auto n : names) all += (all.empty() ? "" : ", ") + std::string(n);
  if (!v.is_string()) {
    problems.Add(path, "expected a name (one of: " + all + "), got " + v.dump());
    return false;
  }
  const auto& name = v.get_ref<const std::string&>();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) {
      index = i;
      return true;
    }
  problems.Add(path, "unknown name \"" + name + "\" (one of: " + all + ")");
  return false;
}

}  // namespace json_value

namespace json_rules {

// A value that is not an array passes here; ExpectArray is the check that reports it. Too many
// entries are an error even in repair mode.
bool Admit(const json& v, const std::string& path, JsonProblems& problems, const MaxItems& rule) {
  if (!v.is_array() || v.size() <= rule.n) return true;
  problems.Fatal(path,
                 "holds " + std::to_string(v.size()) + " entries; the game holds at most " + std::to_string(rule.n));
  return false;
}

// Returns true only if the value was changed. With a range of 0 to 10, 15 becomes 10 in repair
// mode; in strict reading it stays 15, an error is added and the result is false, the same as for
// a value in range.
bool Clamp(int64_t& value, const std::string& path, JsonProblems& problems, const InRange& rule) {
  if (value >= rule.min && value <= rule.max) return false;
  std::string range = std::to_string(rule.min) + " to " + std::to_string(rule.max);
  if (!problems.repairing(path)) {
    problems.Add(path, std::to_string(value) + " is outside " + range);
    return false;
  }
  int64_t clamped = std::clamp(value, rule.min, rule.max);
  problems.Repaired(path, std::to_string(value) + " is outside " + range + "; using " + std::to_string(clamped));
  value = clamped;
  return true;
}

}  // namespace json_rules

namespace {
bool Expect(bool ok, const json& v, const std::string& path, JsonProblems& problems, const char* what) {
  if (!ok) problems.Add(path, std::string("expected ") + what + ", got " + v.dump());
  return ok;
}

// Whole numbers of any width, checked against the target's range.
template <class T>
bool ReadWhole(const json& v, const std::string& path, JsonProblems& problems, T& out, const char* what) {
  // The library stores 1.0 as floating point, so it is refused here although its value is whole.
  if (!Expect(v.is_number_integer(), v, path, problems, "a whole number")) return false;
  constexpr auto lo = std::numeric_limits<T>::min();
  constexpr auto hi = std::numeric_limits<T>::max();
  // Signed and unsigned numbers are compared in their own types, because an unsigned value above
  // the int64_t maximum would turn negative if read as signed. For an int target, 3000000000
  // exceeds 2147483647 and is refused.
  bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(hi)
                                     : v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
  if (!Expect(fits, v, path, problems, what)) return false;
  out = static_cast<T>(v.is_number_unsigned() ? static_cast<int64_t>(v.get<uint64_t>()) : v.get<int64_t>());
  return true;
}
}  // namespace

bool ReadJson(const json& v, const std::string& path, JsonProblems& problems, bool& out) {
  if (!Expect(v.is_boolean(), v, path, problems, "true or false")) return false;
  out = v.get<bool>();
  return true;
}

bool ReadJson(const json& v, const std::string& path, JsonProblems& problems, int& out) {
  return ReadWhole(v, path, problems, out, "a 32-bit whole number");
}

bool ReadJson(const json& v, const std::string& path, JsonProblems& problems, int64_t& out) {
  return ReadWhole(v, path, problems, out, "a 64-bit whole number");
}

bool ReadJson(const json& v, const std::string& path, JsonProblems& problems, float& out) {
  if (!Expect(v.is_number(), v, path, problems, "a number")) return false;
  double d = v.get<double>();
  // Tested as a double before the cast, since converting a value outside float's range is
  // undefined. For example, 1e39 is refused.
  if (!Expect(std::abs(d) <= std::numeric_limits<float>::max(), v, path, problems, "a number within float range"))
    return false;
  out = static_cast<float>(d);
  return true;
}

bool ReadJson(const json& v, const std::string& path, JsonProblems& problems, std::string& out) {
  if (!Expect(v.is_string(), v, path, problems, "a text")) return false;
  out = v.get<std::string>();
  return true;
}

bool ReadJson(const json& v, const std::string& path, JsonProblems& problems, pm::Vector2& out) {
  // The size test comes before the element tests, so v[0] and v[1] exist when they are read.
  bool ok = v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
  if (!Expect(ok, v, path, problems, "[x, y]")) return false;
  out = pm::Vector2(v[0].get<float>(), v[1].get<float>());
  return true;
}
