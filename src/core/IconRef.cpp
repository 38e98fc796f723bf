/*
 * Reads an icon reference from JSON, checking its form only.
 */
#include "core/IconRef.h"

#include "core/JsonReader.h"

bool ReadJson(const nlohmann::json& v, const std::string& where, JsonProblems& problems, IconRef& out) {
  std::string s;
  if (!ReadJson(v, where, problems, s)) return false;
  // The bare prefix is refused too, so source() has text after a successful read.
  if (s.rfind(IconRef::kPrefix, 0) != 0 || s.size() == std::char_traits<char>::length(IconRef::kPrefix)) {
    problems.Add(where, "expected an icon \"icon:<goods kind or prefab>\", got \"" + s + "\"");
    return false;
  }
  out.name = std::move(s);
  return true;
}
