/*
 * Checks how the game picks, stores and applies its language. The mapping from a device's locale
 * name is tested alone; the rest runs in the game world, where a switch reaches the preferences,
 * the shared localization service and the scene. Captions are instantiated after the language has
 * been set, and take their words from it as they are built.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/GameWorld.h"
#include "platform/engine/ContentFaults.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/TextMesh.h"
#include "platform/services/Localization.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Text.h"

namespace {

TEST(LanguageTest, DeviceLocaleNamesChooseChineseOrEnglish) {
  using pm::Language;
  // The part before the first separator decides, whatever its case: "ZH-hk" is Chinese, but "zha"
  // is English because the whole part must match and not just its first two letters. Anything
  // else, such as "C" or an empty name, falls back to English.
  const struct {
    const char* name;
    Language is;
  } cases[] = {{"zh_CN.UTF-8", Language::Chinese}, {"zh-TW", Language::Chinese},  {"zh", Language::Chinese},
               {"ZH-hk", Language::Chinese},       {"zh.GBK", Language::Chinese}, {"en_GB.UTF-8", Language::English},
               {"en-US", Language::English},       {"fr-FR", Language::English},  {"zha", Language::English},
               {"C", Language::English},           {"", Language::English}};
  for (const auto& c : cases) EXPECT_EQ(pm::Localization::FromLocaleName(c.name), c.is) << c.name;
}

using LanguageSwitchTest = GameWorld;

// The player's choice outlasts the process and wins over the device's language.
TEST_F(LanguageSwitchTest, TheSwitchIsKeptAndShowsEveryTextAnew) {
  auto& prefs = *pm::Services::Get().prefs;
  // With nothing stored yet, the second argument is the answer. The later calls pass the opposite
  // language to show that a stored choice overrides it.
  EXPECT_EQ(pm::Localization::Chosen(&prefs, pm::Language::Chinese), pm::Language::Chinese);
  engine->scenes().LoadSceneNow("Game");
  Run(0.5);
  EXPECT_EQ(game().nowLan(), Lan::En);
  game().SetLanguage(Lan::Ch);
  EXPECT_EQ(game().nowLan(), Lan::Ch);
  EXPECT_EQ(prefs.GetString(pm::Localization::kPrefKey), "zh");
  EXPECT_EQ(pm::Localization::Chosen(&prefs, pm::Language::English), pm::Language::Chinese);
  EXPECT_EQ(pm::Services::Get().localization->Get("NoCoin"),
            pm::Services::Get().localization->Get("NoCoin", pm::Language::Chinese));
  Run(0.1);
  EXPECT_EQ(engine->activeScene().name(), "Load");
  game().SetLanguage(Lan::En);
  EXPECT_EQ(pm::Localization::Chosen(&prefs, pm::Language::Chinese), pm::Language::English);
}

// Captions with a term show the current language's text; a term one locale
// file lacks is the prefab's error, named with its file and field.
TEST_F(LanguageSwitchTest, CaptionsWithATermFollowTheLanguage) {
  auto caption = [&](const char* term) {
    nlohmann::json prefab = {
        {"name", "Caption"},
        {"components", nlohmann::json::array({{{"type", "Text"}, {"text", "Settings"}, {"term", term}},
                                              {{"type", "TextMesh"}, {"text", "MAX"}, {"term", term}}})}};
    return pm::Resources::InstantiateJson(prefab, "ui/caption.json", nullptr);
  };
  auto& loc = *pm::Services::Get().localization;
  loc.SetLanguage(pm::Language::Chinese);
  pm::Node* shown = caption("Settings");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetComponent<pm::Text>()->text, loc.Get("Settings", pm::Language::Chinese));
  EXPECT_EQ(shown->GetComponent<pm::TextMesh>()->text(), loc.Get("Settings", pm::Language::Chinese));
  // "Settings" is the term and the authored text at once. Without this check, a Chinese lookup
  // that merely returned its key would pass both comparisons above.
  EXPECT_NE(shown->GetComponent<pm::Text>()->text, "Settings");
  loc.SetLanguage(pm::Language::English);
  EXPECT_EQ(caption("Settings")->GetComponent<pm::Text>()->text, "Settings");

  // This adds the term to the English table alone. Instantiation must then give null even though
  // the current language, English, has the text.
  loc.Set(pm::Language::English, "OnlyEnglish", "Only English");
  EXPECT_EQ(caption("OnlyEnglish"), nullptr);
  bool named = false;
  for (const std::string& f : pm::ContentFaults::All())
    named = named || (f.find("ui/caption.json") != std::string::npos &&
                      f.find("term \"OnlyEnglish\" is not in every locale file") != std::string::npos);
  EXPECT_TRUE(named);
}

}  // namespace
