/*
 * Checks which value a game parameter ends up with when the remote configuration is good, bad or
 * unreachable. A test installs a remote configuration, runs the game's start-up and reads the
 * answers from FirebaseTool. Until the fetch is done the built-in table answers; afterwards
 * accepted values do, and they are kept in the preferences for a later run whose fetch fails. The
 * text readers are tested alone at the end.
 */
#include <gtest/gtest.h>

#include "PublisherWorld.h"
#include "platform/engine/Log.h"
#include "publisher/OnlineParamRules.h"

namespace {

using nlohmann::json;

class RemoteValuesTest : public PublisherWorld {};

// Each remote value that is not what its parameter can be keeps the built-in value.
TEST_F(RemoteValuesTest, EveryRemoteValueIsCheckedAndABadOneKeepsTheBuiltInValue) {
  struct Case {
    const char* key;
    json value;
    bool used;
  };
  const Case cases[] = {
      {"inter_Time", 45, true},
      {"inter_Time", "45", true},
      {"inter_Time", -5, false},    // negative interval
      {"inter_Time", 1.5, false},   // not whole
      {"inter_Time", true, false},  // wrong type
      {"inter_Time", json::array(), false},
      {"inter_FirstTime", 10'000'000, false},  // huge
      {"ShowMoreGame", 1, true},
      {"ShowMoreGame", 2, false},
      {"NextLevelPay", "80,320,470,610,610", true},
      {"NextLevelPay", "-40,300,450,600,600", false},  // the next map would pay the player
      {"NextLevelPay", "70,300", false},               // short list
      {"NextLevelPay", "70,300,450,600,600,9", false},
      {"NextLevelPay", "70,300,4500000000,600,600", false},
      {"NextLevelPay", "70,,450,600,600", false},
      {"GoodsData", "4,4,4,4,4,4,4", true},
      {"GoodsData", "4,4,4,4,4,4,0", false},
      {"GoodsData", "5,6", false},
      {"EatSpeed", 1.5, true},
      {"EatSpeed", "2", true},
      {"EatSpeed", -3, false},
      {"EatSpeed", "NaN", false},
      {"EatSpeed", "inf", false},
      {"EatSpeed", 1e300, false},
      {"EatSpeed", "0x1p3", false},
      {"LuckNum", 5, true},
      {"LuckNum", "five", false},
      {"IV1_MinTimeL", 7.5, true},
      {"IV1_MinTimeL", -1, false},
      {"IV2_PerM", 0, false},
      {"NewUserPassXLevel", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
    // Fresh memory services come with empty preferences, so a value kept by the previous row
    // cannot answer for this one.
    pm::ProcessState::Reset();
    pm::Services::InstallMemory(kNow);
    engine = std::make_unique<pm::Engine>();
    pm::LogCapture log;
    FirebaseTool& f = FetchedWith({{c.key, c.value}});
    std::string builtIn = f.mConfigDic[c.key];
    // A string is compared as its raw text because dump() would put quotes around it. The number
    // 45 and the string "45" therefore both have to come out as 45.
    std::string sent = c.value.is_string() ? c.value.get<std::string>() : c.value.dump();
    EXPECT_EQ(f.GetString(c.key, ""), c.used ? sent : builtIn);
    json dump = f.DumpJson();
    EXPECT_TRUE(dump["ready"]);
    EXPECT_EQ(dump["values"][c.key], c.used ? sent : builtIn);
    if (c.used) {
      EXPECT_TRUE(dump["rejected"].empty());
    } else {
      // One key was sent, so exactly one refusal is recorded. The fetch itself still counts as
      // done, which is why ready holds for these rows too.
      ASSERT_EQ(dump["rejected"].size(), 1u);
      EXPECT_EQ(dump["rejected"][0]["key"], c.key);
      EXPECT_FALSE(dump["rejected"][0]["why"].get<std::string>().empty());
      EXPECT_TRUE(log.Contains(c.key, pm::LogLevel::Error));
    }
  }
}

TEST_F(RemoteValuesTest, TheLastGoodValuesStandInWhenTheNextStartUpCannotFetch) {
  FetchedWith({{"LuckNum", 7}, {"EatSpeed", -3}, {"ShowLuckRotate", 1}});
  NewProcess();
  // The next start-up's fetch fails (the file is not there).
  pm::Services::Get().remoteConfig = std::make_unique<pm::StandInRemoteConfig>("/nonexistent/remote.json");
  // StartUp would not do here: it runs the frames at once, leaving no moment to read the built-in
  // 3 before the fetch has ended.
  game().SetGameConfig();
  FirebaseTool& f = FirebaseTool::Instance();
  EXPECT_EQ(f.GetInt("LuckNum", 0), 3) << "before the fetch the built-in table answers";
  Run(2);
  EXPECT_EQ(f.GetInt("LuckNum", 0), 7);
  EXPECT_EQ(f.GetString("ShowLuckRotate", ""), "1");
  EXPECT_EQ(f.GetString("EatSpeed", ""), "1") << "a refused value was never kept";

  // Kept values are checked again: a hand-edited preference does not get through.
  prefs().SetString("Orvo_FirebaseRemoteValues", R"({"LuckNum": "-9", "inter_Time": "30"})");
  // The preferences outlive the process, so this start-up reads the edited text. Each key is
  // judged alone: -9 is refused and LuckNum falls back to 3, while the 30 beside it is used.
  NewProcess();
  pm::Services::Get().remoteConfig = std::make_unique<pm::StandInRemoteConfig>("/nonexistent/remote.json");
  game().SetGameConfig();
  Run(2);
  EXPECT_EQ(FirebaseTool::Instance().GetInt("LuckNum", 0), 3);
  EXPECT_EQ(FirebaseTool::Instance().GetInt("inter_Time", 0), 30);

  // A good fetch that sends nothing means the built-in values: nothing stays kept.
  NewProcess();
  FetchedWith(json::object());
  EXPECT_EQ(prefs().GetString("Orvo_FirebaseRemoteValues", ""), "{}");
}

TEST(OnlineParamRulesTest, ReadingsAreStrict) {
  EXPECT_EQ(OnlineParamRules::Int(" 42 "), 42);
  EXPECT_FALSE(OnlineParamRules::Int("42x"));
  EXPECT_FALSE(OnlineParamRules::Int(""));
  EXPECT_FALSE(OnlineParamRules::Int("+4"));
  EXPECT_EQ(OnlineParamRules::Number("1.5"), 1.5);
  // The C library's strtod takes nan, inf and 0x10, so these have to be refused explicitly; 1e999
  // is beyond the range of a double.
  for (const char* bad : {"nan", "NaN", "inf", "-inf", "1e999", "0x10", "1,5", ""})
    EXPECT_FALSE(OnlineParamRules::Number(bad)) << bad;
  EXPECT_EQ(OnlineParamRules::IntList("1, 2,3"), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(OnlineParamRules::IntList("1,,3"));
  EXPECT_FALSE(OnlineParamRules::IntList("1,2,"));
  EXPECT_EQ(OnlineParamRules::Check("NoRule", "anything", ""), "");
}

}  // namespace
