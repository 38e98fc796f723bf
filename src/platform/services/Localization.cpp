#include "platform/services/Localization.h"

#include <nlohmann/json.hpp>

#include <cctype>

#include "platform/engine/ContentFaults.h"
#include "platform/engine/Resources.h"

namespace pm {

bool Localization::Load() {
  bool ok = true;
  auto load = [&](const char* path, std::map<std::string, std::string>& into) {
    const auto* j = Resources::LoadJson(path);
    if (!j || !j->is_object()) {
      if (j) ContentFaults::Report(Resources::PathFor(path).string() + ": must be an object of term: text");
      ok = false;
      return;
    }
    for (auto& [k, v] : j->items()) {
      if (!v.is_string()) {
        ContentFaults::Report(Resources::PathFor(path).string() + ": " + k + ": expected a text, got " + v.dump());
        ok = false;
        continue;
      }
      into[k] = v.get<std::string>();
    }
  };
  load("locale/en", en_);
  load("locale/zh", zh_);
  return ok;
}

const std::string& Localization::Get(const std::string& term) const { return Get(term, language_); }

const std::string& Localization::Get(const std::string& term, Language l) const {
  const auto& t = l == Language::English ? en_ : zh_;
  auto it = t.find(term);
  return it == t.end() ? term : it->second;
}

bool Localization::Has(const std::string& term, Language l) const {
  const auto& t = l == Language::English ? en_ : zh_;
  return t.count(term) != 0;
}

bool Localization::SystemIsChinese() const {
  std::string s = systemLocale;
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s.rfind("zh", 0) == 0 || s.find("chinese") != std::string::npos;
}

}  // namespace pm
