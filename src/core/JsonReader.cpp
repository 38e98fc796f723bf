#include "core/JsonReader.h"

using nlohmann::json;

namespace {
bool Expect(bool ok, const json& v, const std::string& path, std::string& error, const char* what) {
  if (!ok) JsonReader::SetError(error, path, std::string("expected ") + what + ", got " + v.dump());
  return ok;
}
}  // namespace

bool ReadJson(const json& v, const std::string& path, std::string& error, bool& out) {
  if (!Expect(v.is_boolean(), v, path, error, "true or false")) return false;
  out = v.get<bool>();
  return true;
}

bool ReadJson(const json& v, const std::string& path, std::string& error, int& out) {
  if (!Expect(v.is_number_integer(), v, path, error, "a whole number")) return false;
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (!Expect(u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()), v, path, error,
                "a 32-bit whole number"))
      return false;
    out = static_cast<int>(u);
    return true;
  }
  auto s = v.get<int64_t>();
  if (!Expect(s >= std::numeric_limits<int32_t>::min() && s <= std::numeric_limits<int32_t>::max(), v, path, error,
              "a 32-bit whole number"))
    return false;
  out = static_cast<int>(s);
  return true;
}

bool ReadJson(const json& v, const std::string& path, std::string& error, float& out) {
  if (!Expect(v.is_number(), v, path, error, "a number")) return false;
  out = v.get<float>();
  return true;
}

bool ReadJson(const json& v, const std::string& path, std::string& error, std::string& out) {
  if (!Expect(v.is_string(), v, path, error, "a text")) return false;
  out = v.get<std::string>();
  return true;
}

bool ReadJson(const json& v, const std::string& path, std::string& error, pm::Vector2& out) {
  bool ok = v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
  if (!Expect(ok, v, path, error, "[x, y]")) return false;
  out = pm::Vector2(v[0].get<float>(), v[1].get<float>());
  return true;
}
