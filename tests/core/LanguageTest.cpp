#include <gtest/gtest.h>

#include "core/GameWorld.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Localization.h"
#include "platform/services/Prefs.h"

namespace {

TEST(LanguageTest, DeviceLocaleNamesChooseChineseOrEnglish) {
  using pm::Language;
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

}  // namespace
