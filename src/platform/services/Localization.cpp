/*
 * Holds the English and Chinese texts by term and looks them up in the language in use. Load fills
 * both maps from the locale files; until then Get gives back the term itself. ReadCaption uses the
 * shared instance to check a prefab's term against both maps.
 */
#include "platform/services/Localization.h"

#include <nlohmann/json.hpp>

#include <cctype>

#include "platform/engine/ContentFaults.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/services/Prefs.h"
#include "platform/services/Services.h"

namespace pm {

// The third character must end the language part: "zh", "ZH-TW" and "zh_CN.UTF-8" are Chinese,
// while "zha" and "C" fall to English.
Language Localization::FromLocaleName(const std::string& name) {
  return name.size() >= 2 && (name[0] == 'z' || name[0] == 'Z') && (name[1] == 'h' || name[1] == 'H') &&
                 (name.size() == 2 || name[2] == '_' || name[2] == '-' || name[2] == '.')
             ? Language::Chinese
             : Language::English;
}

// False means only that there is no term. With no locale loaded, or a term missing from a
// language, it returns true and leaves `text` alone.
bool Localization::ReadCaption(PrefabReader& r, std::string& term, std::string& text) {
  if (!r.Get("term", term) || term.empty()) return false;
  const Localization* loc = Services::Get().localization.get();
  if (!loc || loc->en_.empty()) return true;
  if (!loc->Has(term, Language::English) || !loc->Has(term, Language::Chinese))
    r.Error("term \"" + term + "\" is not in every locale file");
  else
    text = loc->Get(term);
  return true;
}

Language Localization::Chosen(const Prefs* prefs, Language device) {
  const std::string kept = prefs ? prefs->GetString(kPrefKey) : "";
  // Anything but "zh" or "en", including no stored choice, falls back to the device's language.
  return kept == "zh" ? Language::Chinese : kept == "en" ? Language::English : device;
}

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
      // A bad entry is reported and skipped; the rest still load, but Load returns false.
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
  // A missing term comes back as a reference to the argument, so the result must not outlive the
  // string passed in.
  return it == t.end() ? term : it->second;
}

bool Localization::Has(const std::string& term, Language l) const {
  const auto& t = l == Language::English ? en_ : zh_;
  return t.count(term) != 0;
}

}  // namespace pm
