#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "TempDir.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveFolderLock.h"
#include "platform/services/SaveStore.h"

using namespace pm;
using nlohmann::json;

namespace {
void WriteText(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::trunc) << text; }
std::string FileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
int CountFiles(const std::filesystem::path& dir, const std::string& part) {
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir))
    n += e.path().filename().string().find(part) != std::string::npos;
  return n;
}
std::string Nested(int depth, char open, char close) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open == '{' ? "{\"a\":" : std::string(1, open);
  s += "1";
  return s + std::string(depth, close);
}
int CoinIn(const std::filesystem::path& file) {
  std::ifstream in(file);
  return json::parse(in)["GameData"]["Coin"].get<int>();
}
// A store with two saves behind it: save.prev.json holds Coin 7, save.json Coin 8.
void TwoSaves(const std::filesystem::path& dir) {
  FileSaveStore s(dir);
  s.Save("GameData", json{{"Coin", 7}});
  s.Save("GameData", json{{"Coin", 8}});
}
}  // namespace

TEST(SaveStoreTest, TypedValuesSurviveAReopen) {
  TempDir dir;
  {
    // This store ends with its block, so the one opened below can know the values only from the
    // file.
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
  // Asking for a stored number as a string answers false instead of converting it or throwing.
  std::string wrong;
  EXPECT_FALSE(s.LoadValue("Count", wrong));
  EXPECT_FALSE(s.Load("Missing").has_value());
}

// Every save reaches the files at once, but only every other one is forced
// to storage: the copy it retires was, so one of the two always is. A store
// just opened, or whose current copy was set aside, forces its first save.
TEST(SaveStoreTest, EveryOtherSaveIsForcedToStorage) {
  TempDir dir;
  struct Step {
    int coin;
    bool quarantine;  // before the save
    int writes, durable;
  };
  const Step steps[] = {
      {1, false, 1, 1}, {2, false, 2, 1}, {3, false, 3, 2}, {4, false, 4, 2},
      {5, true, 5, 3},  {6, false, 6, 3}, {7, false, 7, 4},
  };
  {
    FileSaveStore s(dir.path);
    for (const Step& st : steps) {
      if (st.quarantine) s.Quarantine("GameData", "test");
      EXPECT_TRUE(s.Save("GameData", json{{"Coin", st.coin}}));
      EXPECT_EQ(s.writes(), st.writes) << "coin " << st.coin;
      EXPECT_EQ(s.durableWrites(), st.durable) << "coin " << st.coin;
      EXPECT_EQ(CoinIn(s.file()), st.coin);
    }
  }
  FileSaveStore s(dir.path);
  EXPECT_TRUE(s.Save("GameData", json{{"Coin", 8}}));
  EXPECT_EQ(s.durableWrites(), 1);
  EXPECT_EQ(CoinIn(s.previousFile()), 7);
}

// The store writes every save it is given (whether one is due is for the
// game to say); a write that failed is tried again by the next save.
TEST(SaveStoreTest, EverySaveIsWrittenAndAFailedOneIsTriedAgain) {
  TempDir dir;
  {
    FileSaveStore s(dir.path);
    EXPECT_TRUE(s.Save("GameData", json{{"Coin", 8}}));
    EXPECT_TRUE(s.SaveText("GameData", json{{"Coin", 8}}.dump()));
    EXPECT_EQ(s.writes(), 2);
    EXPECT_EQ(CoinIn(s.previousFile()), 8);
  }
  FileSaveStore s(dir.path);
  bool full = true;
  s.beforeCommit = [&full](const std::string&) { return !full; };
  {
    LogCapture quiet;
    EXPECT_FALSE(s.Save("GameData", json{{"Coin", 10}}));
  }
  full = false;
  EXPECT_TRUE(s.Save("GameData", json{{"Coin", 10}}));
  EXPECT_EQ(CoinIn(s.file()), 10);
  EXPECT_EQ(CoinIn(s.previousFile()), 8);
}

// Within one session the previous copy is always the one save.prev.json holds:
// the last different save before the current one.
TEST(SaveStoreTest, PreviousCopyFollowsTheSavesOfASession) {
  TempDir dir;
  FileSaveStore s(dir.path);
  EXPECT_FALSE(s.LoadPrevious("GameData"));
  auto previousCoin = [&s] { return (*s.LoadPrevious("GameData"))["Coin"].get<int>(); };
  s.Save("GameData", json{{"Coin", 1}});
  EXPECT_FALSE(s.LoadPrevious("GameData")) << "the first save retires nothing";
  s.Save("GameData", json{{"Coin", 2}});
  EXPECT_EQ(previousCoin(), 1);
  s.Save("GameData", json{{"Coin", 3}});
  EXPECT_EQ(previousCoin(), 2);
  s.beforeCommit = [](const std::string&) { return false; };
  {
    LogCapture quiet;
    EXPECT_FALSE(s.Save("GameData", json{{"Coin", 4}}));
  }
  EXPECT_EQ(previousCoin(), 2) << "a failed write retires nothing";
  s.beforeCommit = nullptr;
  const json five{{"Coin", 5}};
  EXPECT_TRUE(s.Save("GameData", five));
  EXPECT_EQ(five["Coin"], 5) << "the caller's value stays as it was";
  EXPECT_EQ(previousCoin(), 3);
  EXPECT_EQ((*s.Load("GameData"))["Coin"], 5);
  EXPECT_EQ(CoinIn(dir.path / "save.prev.json"), 3);
  EXPECT_EQ(CoinIn(dir.path / "save.json"), 5);
}

// Refusing the commit leaves the folder as a crash during the third save would. The reopened store
// must find Coin 2 as current and Coin 1 as previous, as if Coin 3 had never been tried.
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

// A save retires the current file first and then renames the new one into its place. This builds
// the state between those two steps by hand: no save.json, the old record in save.prev.json and a
// complete new one in save.json.tmp.
TEST(SaveStoreTest, CrashBetweenRenamesKeepsTheNewCopy) {
  TempDir dir;
  {
    FileSaveStore s(dir.path);
    s.Save("GameData", json{{"Coin", 5}});
  }
  // Current file already retired, new one still under its temporary name.
  std::filesystem::rename(dir.path / "save.json", dir.path / "save.prev.json");
  // Coin 6 differs from the retired 5, so the check below can tell the finished temporary file
  // from a fall back to the older copy.
  WriteText(dir.path / "save.json.tmp", R"({"GameData":{"Coin":6}})");
  FileSaveStore s(dir.path);
  EXPECT_EQ((*s.Load("GameData"))["Coin"], 6);
}

// A damaged file is moved aside; the store holds no current copy and keeps
// the previous one for the key's owner to continue from.
TEST(SaveStoreTest, DamagedFileIsKeptAsideAndThePreviousCopyKept) {
  TempDir dir;
  {
    FileSaveStore s(dir.path);
    s.Save("GameData", json{{"Coin", 7}});
    s.Save("GameData", json{{"Coin", 8}});
  }
  WriteText(dir.path / "save.json", R"({"GameData":{"Coin":)");  // truncated
  LogCapture log;
  FileSaveStore s(dir.path);
  EXPECT_FALSE(s.Load("GameData"));
  EXPECT_EQ((*s.LoadPrevious("GameData"))["Coin"], 7);
  EXPECT_EQ(CountFiles(dir.path, "save.unreadable-"), 1);
  EXPECT_TRUE(log.Contains("kept as", LogLevel::Error));
}

// Whatever is wrong with save.json, the store never blocks or throws, moves
// the bad file aside, keeps the previous copy for the game to continue from,
// and its next save keeps that good copy instead of the bad one.
TEST(SaveStoreTest, UnusableCurrentFileNeverCostsTheGoodCopy) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
    bool keptAside;
  } cases[] = {
      {"missing", [](const fs::path& f) { fs::remove(f); }, false},
      {"empty object", [](const fs::path& f) { WriteText(f, "{}"); }, false},
      {"not an object", [](const fs::path& f) { WriteText(f, "[1, 2]"); }, true},
      {"deep arrays", [](const fs::path& f) { WriteText(f, "{\"x\": " + Nested(100000, '[', ']') + "}"); }, true},
      {"deep objects", [](const fs::path& f) { WriteText(f, "{\"x\": " + Nested(100000, '{', '}') + "}"); }, true},
      {"larger than a save can be", [](const fs::path& f) { fs::resize_file(f, 62u << 20); }, true},
      {"a list longer than a save holds",
       [](const fs::path& f) {
         std::string list = "[0";
         for (size_t i = 0; i < FileSaveStore::kMaxItems; ++i) list += ",0";
         WriteText(f, "{\"GameData\": {\"allSkin\": " + list + "]}}");
       },
       true},
      {"a FIFO",
       [](const fs::path& f) {
         fs::remove(f);
         ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
       },
       true},
      {"a folder",
       [](const fs::path& f) {
         fs::remove(f);
         fs::create_directory(f);
       },
       true},
      {"a link to itself",
       [](const fs::path& f) {
         fs::remove(f);
         fs::create_symlink(f.filename(), f);
       },
       true},
      {"a link that leads nowhere",
       [](const fs::path& f) {
         fs::remove(f);
         fs::create_symlink("gone.json", f);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    TwoSaves(dir.path);
    c.damage(dir.path / "save.json");
    LogCapture log;
    FileSaveStore s(dir.path);
    bool empty = std::string(c.what) == "empty object";  // a readable store without the key
    EXPECT_FALSE(s.Load("GameData"));
    if (!empty) EXPECT_TRUE(log.Contains("the previous good copy", LogLevel::Warning));
    EXPECT_EQ(CountFiles(dir.path, "save.unreadable-"), c.keptAside ? 1 : 0);
    ASSERT_EQ((*s.LoadPrevious("GameData"))["Coin"], 7);
    if (empty) s.Quarantine("GameData", "missing");  // what the game does when it takes the previous copy
    EXPECT_TRUE(s.Save("GameData", json{{"Coin", 9}}));
    EXPECT_EQ(CoinIn(dir.path / "save.prev.json"), 7);
    EXPECT_EQ(CoinIn(dir.path / "save.json"), 9);
    // From then on saves turn over as usual.
    EXPECT_TRUE(s.Save("GameData", json{{"Coin", 10}}));
    EXPECT_EQ(CoinIn(dir.path / "save.prev.json"), 9);
  }
}

TEST(SaveStoreTest, DamagedPreviousCopyIsKeptAsideAndTheCurrentOneUsed) {
  TempDir dir;
  TwoSaves(dir.path);
  // Well-formed JSON that is merely too deep, so the depth limit must also guard the previous
  // copy.
  WriteText(dir.path / "save.prev.json", Nested(5000, '[', ']'));
  LogCapture log;
  FileSaveStore s(dir.path);
  EXPECT_EQ((*s.Load("GameData"))["Coin"], 8);
  EXPECT_FALSE(s.LoadPrevious("GameData"));
  EXPECT_EQ(CountFiles(dir.path, "save.prev.unreadable-"), 1);
}

TEST(SaveStoreTest, WriteFailureIsReportedWithItsReason) {
  TempDir dir;
  FileSaveStore s(dir.path);
  // Something in the way of the temporary file.
  std::filesystem::create_directories(dir.path / "save.json.tmp.w.tmp");
  EXPECT_FALSE(s.Save("GameData", json{{"Coin", 1}}));
  EXPECT_NE(s.lastError().find("Is a directory"), std::string::npos) << s.lastError();
  std::filesystem::remove(dir.path / "save.json.tmp.w.tmp");
  // The same value must be written now, as the failed attempt saved nothing, and success clears
  // the earlier error.
  EXPECT_TRUE(s.Save("GameData", json{{"Coin", 1}}));
  EXPECT_EQ(s.lastError(), "");
}

TEST(SaveStoreTest, QuarantineWritesTheValueBesideTheStore) {
  TempDir dir;
  FileSaveStore s(dir.path);
  // A fixed clock makes the file name predictable: the number it returns becomes the 1234 in the
  // name.
  s.now = [] { return 1234LL; };
  // The store accepts a bare string as a value. It is the caller who decides that this is no
  // record and asks for the quarantine.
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
  // A second object on the same path sees only what Save put in the file.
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
  EXPECT_EQ(CountFiles(dir.path, "prefs.unreadable-"), 1);  // kept, not overwritten by the next save
}

// Preferences that cannot be used are kept where the log says, as they were,
// and stay so after the next save of fresh preferences.
TEST(PrefsTest, UnusablePreferencesAreKeptWhereTheLogSays) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* why;
  };
  std::vector<Case> cases = {
      {"not JSON", [](const fs::path& f) { WriteText(f, "{\"Orvo_a\": 1,"); }, "is parse error at line 1"},
      {"not an object", [](const fs::path& f) { WriteText(f, "[1, 2]"); }, "is not a JSON object"},
      {"too large", [](const fs::path& f) { WriteText(f, "{}" + std::string(2000000, ' ')); },
       "is 2000002 bytes, more than the 1 MB allowed"},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "is a folder, not a file"},
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "is not a regular file"},
      {"a link to nothing", [](const fs::path& f) { fs::create_symlink("nowhere.json", f); },
       "is a link that leads nowhere"},
      {"a link to itself", [](const fs::path& f) { fs::create_symlink(f.filename(), f); },
       "is a link that leads to itself"},
  };
  // Only a process that is not root can be refused reading.
  if (::geteuid() != 0)
    cases.push_back({"not readable",
                     [](const fs::path& f) {
                       WriteText(f, "{\"Orvo_a\": 1}");
                       fs::permissions(f, fs::perms::none);
                     },
                     "is unreadable (Permission denied)"});
  for (const auto& c : cases) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.json";
    c.make(file);
    const fs::file_type type = fs::symlink_status(file).type();
    const bool readable = type == fs::file_type::regular && ::access(file.c_str(), R_OK) == 0;
    const std::string bytes = readable ? FileText(file) : "";
    LogCapture log;
    FilePrefs prefs(file);
    std::string said;
    for (const auto& l : log.lines())
      if (l.level == LogLevel::Error && l.text.find("Prefs: ") != std::string::npos) said = l.text;
    EXPECT_NE(said.find(file.string() + " " + c.why), std::string::npos) << c.what << ": " << said;
    auto at = said.find("kept as ");
    ASSERT_NE(at, std::string::npos) << c.what << ": " << said;
    const fs::path kept = said.substr(at + 8, said.rfind(')') - at - 8);
    auto keptAsItWas = [&] {
      EXPECT_EQ(fs::symlink_status(kept).type(), type) << c.what << ": " << kept;
      if (readable) EXPECT_EQ(FileText(kept), bytes) << c.what;
    };
    keptAsItWas();
    EXPECT_FALSE(prefs.HasKey("Orvo_a")) << c.what;
    prefs.SetInt("Orvo_a", 5);
    ASSERT_TRUE(prefs.Save()) << c.what;
    keptAsItWas();
    EXPECT_EQ(FilePrefs(file).GetInt("Orvo_a", 0), 5) << c.what;
  }
}

TEST(PrefsTest, DeepOrHugePreferencesAreRefusedWithoutCrashing) {
  TempDir dir;
  // The first text is small enough but 100000 levels deep. The second is a valid empty object
  // behind 2 MiB of spaces, so only its size can get it refused.
  for (const std::string& text : {"{\"a\": " + Nested(100000, '[', ']') + "}", std::string(2u << 20, ' ') + "{}"}) {
    WriteText(dir.path / "prefs.json", text);
    LogCapture log;
    FilePrefs p(dir.path / "prefs.json");
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_TRUE(log.Contains("starting with empty preferences", LogLevel::Error));
  }
}

TEST(BoundedJsonTest, LimitsAreKeptWhileParsing) {
  // Tiny limits let short texts reach each one.
  JsonLimits limits;
  limits.maxBytes = 1000;
  limits.maxDepth = 4;
  limits.maxItems = 3;
  // The first text nests object, array, object, array, exactly the 4 levels allowed. It has five
  // entries in all but at most two in one container, so the limit of 3 counts per container, for
  // arrays and objects alike. The 1001 spaces are one byte over. The cut-off object has 6
  // characters, so its error is at column 7, just past the end.
  struct Case {
    std::string text;
    const char* why;  // "" when it parses
  } cases[] = {
      {R"({"a": [1, {"b": [true]}]})", ""},
      {R"([[[[[1]]]]])", "nested deeper than 4 levels"},
      {R"({"a":{"a":{"a":{"a":{}}}}})", "nested deeper than 4 levels"},
      {R"([1, 2, 3, 4])", "more than 3 entries"},
      {R"({"a": 1, "b": 2, "c": 3, "d": 4})", "more than 3 entries"},
      {std::string(1001, ' '), "more than the 1000 bytes allowed"},
      {R"({"a": )", "line 1, column 7"},
      {"", "unexpected end of input"},
  };
  for (const auto& c : cases) {
    json out;
    std::string why;
    bool ok = ParseJsonBounded(c.text, limits, out, why);
    EXPECT_EQ(ok, !*c.why) << c.text.substr(0, 40) << ": " << why;
    if (*c.why) EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
  json out;
  std::string why;
  // Within the default limits the result must equal what the unbounded parser gives.
  ASSERT_TRUE(ParseJsonBounded(R"({"k": [1, 2.5, "x", null]})", JsonLimits{}, out, why)) << why;
  EXPECT_EQ(out, json::parse(R"({"k": [1, 2.5, "x", null]})"));
}

// The same saves given as values to one store and as text to another leave
// byte-identical files, beside keys saved as values, through every change.
TEST(SaveStoreTest, ValuesSavedAsTextWriteTheSameFiles) {
  TempDir a, b;
  FileSaveStore values(a.path), texts(b.path);
  auto same = [&](const char* step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(FileText(texts.file()), FileText(values.file()));
    EXPECT_EQ(FileText(texts.previousFile()), FileText(values.previousFile()));
    EXPECT_EQ(texts.writes(), values.writes());
    EXPECT_EQ(texts.HasKey("GameData"), values.HasKey("GameData"));
    EXPECT_EQ(texts.Load("GameData"), values.Load("GameData"));
    EXPECT_EQ(texts.LoadPrevious("GameData"), values.LoadPrevious("GameData"));
  };
  auto save = [&](const json& v) {
    EXPECT_TRUE(values.Save("GameData", v));
    EXPECT_TRUE(texts.SaveText("GameData", v.dump()));
  };
  save(json{{"Coin", 1}, {"name", "a\"b"}});
  same("first");
  for (auto* s : {&values, &texts}) {
    s->Save("Aardvark", json{1, 2});
    s->Save("Zebra", json{{"z", true}});
  }
  same("keys before and after");
  save(json{{"Coin", 2}, {"name", "a\"b"}});
  save(json{{"Coin", 2}, {"name", "a\"b"}});
  same("the same twice");
  save(json{{"Coin", 3}, {"list", {1, 2}}});
  same("changed");
  for (auto* s : {&values, &texts}) s->Save("GameData", json{{"Coin", 4}});
  same("saved as a value again");
  save(json{{"Coin", 5}});
  for (auto* s : {&values, &texts}) s->Delete("GameData");
  same("deleted");
  save(json{{"Coin", 6}});
  same("saved again");
  FileSaveStore reopened(b.path);
  EXPECT_EQ(reopened.Load("GameData"), values.Load("GameData"));
}

TEST(SaveStoreTest, QuarantineKeepsAValueSavedAsText) {
  TempDir dir;
  FileSaveStore s(dir.path);
  s.now = [] { return 99LL; };
  s.SaveText("GameData", R"({"Coin":3})");
  LogCapture log;
  std::string where = s.Quarantine("GameData", "not a record");
  // Parsing gives the object itself, so the text was written as JSON and not wrapped in a quoted
  // string.
  EXPECT_EQ(json::parse(FileText(where)), (json{{"Coin", 3}}));
}

// One holder at a time, even within a process (each holder is its own open
// file); the next one gets the lock once the holder lets go.
TEST(SaveFolderLockTest, OneHolderAtATime) {
  TempDir dir;
  std::string why;
  SaveFolderLock first, second;
  ASSERT_EQ(first.Acquire(dir.path, why), SaveFolderLock::Result::Taken) << why;
  EXPECT_EQ(second.Acquire(dir.path, why), SaveFolderLock::Result::InUse);
  EXPECT_EQ(why, std::to_string(::getpid()));  // the holder named, for the refusal
  EXPECT_FALSE(second.held());
  first.Release();
  EXPECT_EQ(second.Acquire(dir.path, why), SaveFolderLock::Result::Taken) << why;
  // A lock file that is a link is not followed (it could point anywhere).
  TempDir other;
  std::filesystem::create_symlink(dir.path / "elsewhere", other.path / SaveFolderLock::kFileName);
  SaveFolderLock third;
  EXPECT_EQ(third.Acquire(other.path, why), SaveFolderLock::Result::Failed);
  EXPECT_NE(why.find(SaveFolderLock::kFileName), std::string::npos) << why;
  EXPECT_FALSE(std::filesystem::exists(dir.path / "elsewhere"));
}
