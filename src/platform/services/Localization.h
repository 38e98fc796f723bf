#pragma once
#include <map>
#include <string>

namespace pm {

enum class Language { Chinese, English };

// Term lookup from assets/locale/en.json and zh.json ({"term": "text"}).
// A missing term answers the term itself.
class Localization {
 public:
  // Loads both languages through Resources ("locale/en", "locale/zh"); a file
  // that is not an object of texts is a content fault. False on any problem.
  bool Load();
  void SetLanguage(Language l) { language_ = l; }
  // The language a device's locale name stands for ("zh_CN.UTF-8", "zh-TW",
  // "en-GB"): Chinese for any Chinese, else English.
  static Language FromLocaleName(const std::string& name);
  // The player's choice kept in the preferences under kPrefKey ("zh" or
  // "en"), else `device`.
  static constexpr const char* kPrefKey = "Panmire_Language";
  static Language Chosen(const class Prefs* prefs, Language device);
  // A prefab text's "term" field: read into `term`, and its text in the
  // current language put in `text` (a term missing from a locale file is the
  // prefab's error; without loaded locale files `text` stays). True when the
  // field was there.
  static bool ReadCaption(class PrefabReader& r, std::string& term, std::string& text);
  Language language() const { return language_; }
  const std::string& Get(const std::string& term) const;
  const std::string& Get(const std::string& term, Language l) const;
  bool Has(const std::string& term, Language l) const;
  void Set(Language l, const std::string& term, const std::string& text) { table(l)[term] = text; }
  const std::map<std::string, std::string>& Terms(Language l) const { return l == Language::English ? en_ : zh_; }
  // The device's own language (the system's, or --lang), whatever the
  // interface shows; the runner sets it with the interface language.
  Language deviceLanguage = Language::English;

 private:
  std::map<std::string, std::string>& table(Language l) { return l == Language::English ? en_ : zh_; }
  std::map<std::string, std::string> en_, zh_;
  Language language_ = Language::English;
};

}  // namespace pm
