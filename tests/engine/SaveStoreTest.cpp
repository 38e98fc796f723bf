#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "platform/engine/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveStore.h"

using namespace pm;
using nlohmann::json;

namespace {
void WriteText(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::trunc) << text; }
int CountFiles(const std::filesystem::path& dir, const std::string& part) {
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) n += e.path().filename().string().find(part) != std::string::npos;
  return n;
}
}  // namespace

TEST(SaveStoreTest, TypedValuesSurviveAReopen) {
  TempDir dir;
  {
    FileSaveStore s(dir.path);
    EXPECT_FALSE(s.HasKey("GameData"));
    EXPECT_TRUE(s.SaveValue("GameData", json{{"Coin", 12}}));
    EXPECT_TRUE(s.SaveValue("Count", 3));
  }
  FileSaveStore s(dir.path);
  EXPECT_TRUE(s.HasKey("GameData"));
  EXPECT_EQ((*s.Load("GameData"))["Coin"], 12);
  int count = 0;
  EXPECT_TRUE(s.LoadValue("Count", count));
  EXPECT_EQ(count, 3);
  std::string wrong;
  EXPECT_FALSE(s.LoadValue("Count", wrong));
  EXPECT_FALSE(s.Load("Missing").has_value());
}

TEST(SaveStoreTest, CrashMidWriteLeavesTheLastGoodSave) {
  TempDir dir;
  {
    FileSaveStore s(dir.path);
    s.Save("GameData", json{{"Coin", 1}});
    s.Save("GameData", json{{"Coin", 2}});
    s.beforeCommit = [](const std::string&) { return false; };  // the process dies here
    LogCapture quiet;
    EXPECT_FALSE(s.Save("GameData", json{{"Coin", 3}}));
  }
  FileSaveStore again(dir.path);
  EXPECT_EQ((*again.Load("GameData"))["Coin"], 2);
  EXPECT_EQ((*again.LoadPrevious("GameData"))["Coin"], 1);
}

TEST(SaveStoreTest, CrashBetweenRenamesKeepsTheNewCopy) {
  TempDir dir;
  {
    FileSaveStore s(dir.path);
    s.Save("GameData", json{{"Coin", 5}});
  }
  // Current file already retired, new one still under its temporary name.
  std::filesystem::rename(dir.path / "save.json", dir.path / "save.prev.json");
  WriteText(dir.path / "save.json.tmp", R"({"GameData":{"Coin":6}})");
  FileSaveStore s(dir.path);
  EXPECT_EQ((*s.Load("GameData"))["Coin"], 6);
}

TEST(SaveStoreTest, DamagedFileIsKeptAsideAndThePreviousCopyUsed) {
  TempDir dir;
  {
    FileSaveStore s(dir.path);
    s.Save("GameData", json{{"Coin", 7}});
    s.Save("GameData", json{{"Coin", 8}});
  }
  WriteText(dir.path / "save.json", R"({"GameData":{"Coin":)");  // truncated
  LogCapture log;
  FileSaveStore s(dir.path);
  EXPECT_EQ((*s.Load("GameData"))["Coin"], 7);
  EXPECT_EQ(CountFiles(dir.path, "save.unreadable-"), 1);
  EXPECT_TRUE(log.Contains("kept as", LogLevel::Error));
}

TEST(SaveStoreTest, QuarantineWritesTheValueBesideTheStore) {
  TempDir dir;
  FileSaveStore s(dir.path);
  s.now = [] { return 1234LL; };
  s.Save("GameData", json("garbage"));
  LogCapture log;
  std::string where = s.Quarantine("GameData", "not a record");
  EXPECT_EQ(std::filesystem::path(where).filename(), "GameData.unreadable-1234.json");
  std::ifstream in(where);
  json kept;
  in >> kept;
  EXPECT_EQ(kept, "garbage");
}

TEST(PrefsTest, FilePrefsRoundTripAndTolerateGarbage) {
  TempDir dir;
  {
    FilePrefs p(dir.path / "prefs.json");
    p.SetInt("Orvo_count", 4);
    p.SetFloat("vol", 0.5f);
    p.SetString("name", "x");
    EXPECT_TRUE(p.Save());
  }
  FilePrefs p(dir.path / "prefs.json");
  EXPECT_EQ(p.GetInt("Orvo_count", 0), 4);
  EXPECT_FLOAT_EQ(p.GetFloat("vol", 0), 0.5f);
  EXPECT_EQ(p.GetString("name", ""), "x");
  EXPECT_EQ(p.GetInt("name", -1), -1);  // wrong type answers the fallback
  EXPECT_FALSE(p.HasKey("nope"));
  WriteText(dir.path / "prefs.json", "{{{");
  LogCapture quiet;
  FilePrefs broken(dir.path / "prefs.json");
  EXPECT_FALSE(broken.HasKey("Orvo_count"));
}
