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
  Language language() const { return language_; }
  const std::string& Get(const std::string& term) const;
  const std::string& Get(const std::string& term, Language l) const;
  bool Has(const std::string& term, Language l) const;
  void Set(Language l, const std::string& term, const std::string& text) { table(l)[term] = text; }
  const std::map<std::string, std::string>& Terms(Language l) const { return l == Language::English ? en_ : zh_; }
  // The device's own language, as the system names it ("en_US.UTF-8",
  // "zh-CN"); a shell sets it, the interface language stays as set above.
  std::string systemLocale;
  bool SystemIsChinese() const;

 private:
  std::map<std::string, std::string>& table(Language l) { return l == Language::English ? en_ : zh_; }
  std::map<std::string, std::string> en_, zh_;
  Language language_ = Language::English;
};

}  // namespace pm
