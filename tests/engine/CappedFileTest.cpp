#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "platform/engine/CappedFile.h"
#include "platform/engine/Log.h"

using namespace pm;

namespace {

std::string TextOf(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t BytesOf(const std::filesystem::path& p) {
  std::error_code ec;
  auto n = std::filesystem::file_size(p, ec);
  return ec ? 0 : static_cast<size_t>(n);
}

// "line 12 ............\n": numbered lines of one length.
std::string NumberedLine(int n) {
  std::string s = "line " + std::to_string(n) + " ";
  s.resize(39, '.');
  return s + "\n";
}

}  // namespace

// However much is written, the file and the one before it stay under the
// limit, the newest lines are all there, in order, and no line is split.
TEST(CappedFileTest, TheNewestLinesStayAndThePairStaysUnderTwiceTheLimit) {
  struct Case {
    size_t limit;
    int lines;
  };
  for (const Case c : {Case{400, 5}, Case{400, 11}, Case{400, 1000}, Case{4000, 333}}) {
    SCOPED_TRACE(std::to_string(c.limit) + " bytes, " + std::to_string(c.lines) + " lines");
    TempDir dir;
    CappedFile file(dir.path / "game.log", c.limit);
    ASSERT_TRUE(file.open());
    EXPECT_EQ(file.previousPath(), dir.path / "game.prev.log");
    for (int i = 0; i < c.lines; ++i) ASSERT_TRUE(file.Append(NumberedLine(i)));
    EXPECT_LE(BytesOf(file.path()), c.limit);
    EXPECT_LE(BytesOf(file.previousPath()), c.limit);
    std::string both = TextOf(file.previousPath()) + TextOf(file.path());
    // Everything kept is the tail of what was written, whole lines only.
    std::string all;
    for (int i = 0; i < c.lines; ++i) all += NumberedLine(i);
    ASSERT_GE(all.size(), both.size());
    EXPECT_EQ(all.substr(all.size() - both.size()), both);
    EXPECT_GE(both.size(), std::min(all.size(), c.limit)) << "at least a limit's worth of the newest lines";
    EXPECT_EQ(both.size() % NumberedLine(0).size(), 0u);
  }
}

TEST(CappedFileTest, AFileLeftOverTheLimitIsTurnedOverWhenOpened) {
  TempDir dir;
  const auto path = dir.path / "analytics.jsonl";
  std::ofstream(path) << std::string(5000, 'x') << "\n";
  CappedFile file(path, 1000);
  EXPECT_EQ(BytesOf(file.path()), 0u);
  EXPECT_EQ(BytesOf(file.previousPath()), 5001u);
  ASSERT_TRUE(file.Append("{}\n"));
  EXPECT_EQ(TextOf(path), "{}\n");
  // One under the limit carries on where it was.
  CappedFile again(path, 1000);
  ASSERT_TRUE(again.Append("[]\n"));
  EXPECT_EQ(TextOf(path), "{}\n[]\n");
  EXPECT_EQ(BytesOf(again.previousPath()), 5001u);
}

// The log in the save folder once filled a small volume during a long run,
// and every save after it failed.
TEST(CappedFileTest, TheLogFileStaysUnderItsLimitOverALongRun) {
  TempDir dir;
  const auto path = dir.path / "panmire.log";
  Log::SetFile(path.string());
  const std::string filler(90, '-');
  int lines = 0;
  for (size_t written = 0; written < 3 * Log::kFileLimit; written += filler.size() + 20, ++lines)
    Log::Info("autoplay: ", lines, " ", filler);
  Log::Info("the newest line");
  Log::SetFile("");
  EXPECT_LE(BytesOf(path), Log::kFileLimit);
  EXPECT_LE(BytesOf(dir.path / "panmire.prev.log"), Log::kFileLimit);
  std::string text = TextOf(path);
  EXPECT_NE(text.find("[Info] the newest line\n"), std::string::npos);
  EXPECT_NE(text.find("[Info] autoplay: " + std::to_string(lines - 1) + " "), std::string::npos);
}
