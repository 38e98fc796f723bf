/*
 * Checks that a recorded session can be played back to exactly the state it ended in. The built
 * binary is run through a shell to record and then replay, and the dump in the last line of the
 * recording is compared with the last line each replay dumps. Another test drives a Runner inside
 * this process to reach the download service. Each test works in its own temporary folder, where
 * the recording, the saves and the dumps lie side by side.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "Shell.h"
#include "TempDir.h"

namespace {

using ReplayRun = testshell::Result;
// Error output is folded in, so refusal messages can be searched for in the result's out.
ReplayRun Shell(const std::string& cmd) { return testshell::RunCommand(cmd + " 2>&1"); }
std::string Panmire() { return PANMIRE_BINARY; }
nlohmann::json LastLine(const std::filesystem::path& file) {
  // A file that is missing or holds no text gives a null JSON value. Its contains() is false, so
  // the "end" check fails with a message and does not throw.
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last.empty() ? nlohmann::json() : nlohmann::json::parse(last);
}

// Records a session, then plays it back twice into fresh save folders: each
// replay ends in the dump the session ended in.
void ExpectReplaysTwice(const TempDir& dir, const std::string& args, const std::string& label) {
  // The tests open this file by name after the helper returns, so the name has to stay the same
  // here and there. An ASSERT that fails in here ends only the helper, not the test that called
  // it.
  const auto rec = dir.path / "session.rec";
  ReplayRun made = Shell(Panmire() + " --headless --save-dir " + (dir.path / "played").string() + " --record " +
                         rec.string() + " " + args);
  ASSERT_EQ(made.status, 0) << label << ": " << made.out;
  const nlohmann::json end = LastLine(rec);
  ASSERT_TRUE(end.contains("end")) << label;
  for (int i = 1; i <= 2; ++i) {
    const auto dump = dir.path / ("replay" + std::to_string(i) + ".dump");
    // No seed, clock or script is passed, so the replay has to take them from the recording. Each
    // replay has its own save folder, because a folder that already holds a save is refused.
    ReplayRun again = Shell(Panmire() + " --replay " + rec.string() + " --save-dir " +
                            (dir.path / ("replay" + std::to_string(i))).string() + " --dump " + dump.string());
    ASSERT_EQ(again.status, 0) << label << ": " << again.out;
    EXPECT_EQ(LastLine(dump), end["dump"]) << label << ", replay " << i;
  }
}

TEST(ReplayTest, MinutesOfPlayOnTheFirstMapReplayToTheSameDumpTwice) {
  TempDir dir;
  ExpectReplaysTwice(dir, "--seed 7 --clock 1767225600 --autoplay --until 150", "autoplay");
  // Coins in hand are added to what was paid towards the first desk, so a bot that has spent
  // everything still counts as having played.
  const nlohmann::json end = LastLine(dir.path / "session.rec")["dump"];
  // The bot played: what the replays met is a game that moved on.
  EXPECT_GT(end["userData"]["Coin"].get<int>() +
                end["userData"]["allMapLevelData"][0]["unlockData"]["allDeskUnlockPay"][0].get<int>(),
            0);
  std::ifstream in(dir.path / "session.rec");
  int inputLines = 0;
  for (std::string l; std::getline(in, l);)
    inputLines += l.starts_with("{\"f\":") || l.find("\"f\":") != std::string::npos;
  EXPECT_GT(inputLines, 100);
}

TEST(ReplayTest, ASessionWithARestartAndAStartingSaveReplays) {
  TempDir dir;
  // A save to start from: the first run leaves one in the folder it records in.
  std::ofstream(dir.path / "first.script") << "wait 6\ntap 270 480\nwait 1\nquit\n";
  // This run uses the folder "played", the same one ExpectReplaysTwice records in, so the recorded
  // session begins with progress.
  ASSERT_EQ(Shell(Panmire() + " --headless --save-dir " + (dir.path / "played").string() + " --script " +
                  (dir.path / "first.script").string())
                .status,
            0);
  std::ofstream(dir.path / "s.script")
      << "wait 5\ndown 270 700\nmove 270 600\nwait 1\nup\nrestart\nwait 6\nwalk 2 -2\n";
  ExpectReplaysTwice(dir, "--script " + (dir.path / "s.script").string(), "restart");
  // The first line of a recording describes the start. The replays run in empty folders, so the
  // save the session began from must travel in that line.
  const nlohmann::json start = [&] {
    std::ifstream in(dir.path / "session.rec");
    std::string first;
    std::getline(in, first);
    return nlohmann::json::parse(first);
  }();
  EXPECT_TRUE(start["save"].is_string());
}

TEST(ReplayTest, RefusesASaveFolderWithProgressAndABrokenRecording) {
  TempDir dir;
  const auto rec = dir.path / "s.rec";
  ASSERT_EQ(
      Shell(Panmire() + " --headless --save-dir " + (dir.path / "a").string() + " --until 3 --record " + rec.string())
          .status,
      0);
  // The folder the session played in holds progress: a replay there would overwrite it.
  ReplayRun over = Shell(Panmire() + " --replay " + rec.string() + " --save-dir " + (dir.path / "a").string());
  EXPECT_EQ(over.status, 2);
  EXPECT_NE(over.out.find("without saves; \"" + (dir.path / "a" / "save.json").string() + "\" is there"),
            std::string::npos)
      << over.out;
  std::ofstream(dir.path / "bad.rec") << "{\"panmireRecording\":1,\"seed\":1}\n";
  ReplayRun bad =
      Shell(Panmire() + " --replay " + (dir.path / "bad.rec").string() + " --save-dir " + (dir.path / "b").string());
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.out.find("bad.rec: line 1"), std::string::npos) << bad.out;
  // The recording and the folder are both good here, which leaves the pairing of --replay with
  // --autoplay as the only reason to refuse.
  ReplayRun both =
      Shell(Panmire() + " --replay " + rec.string() + " --autoplay --save-dir " + (dir.path / "c").string());
  EXPECT_EQ(both.status, 2);
}

}  // namespace

#include "headless/Options.h"
#include "headless/Runner.h"
#include "platform/services/Services.h"

namespace {

// What the settings' "Download recording" calls: the session so far, its end
// noted, in the recording file (the page downloads that file).
TEST(ReplayTest, TheRecordedSessionIsOfferedWithItsEndSoFar) {
  TempDir dir;
  panmire::Options o;
  o.mode = panmire::Mode::Headless;
  o.saveDir = (dir.path / "save").string();
  o.record = (dir.path / "s.rec").string();
  o.assets = PANMIRE_ASSETS;
  {
    // The order is Prepare, StartProcessState, frames, StopProcessState. The block destroys this
    // runner before the second one opens the same save folder.
    panmire::Runner runner(o);
    std::string error;
    ASSERT_TRUE(runner.Prepare(error)) << error;
    runner.StartProcessState();
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(runner.Frame(runner.frameInterval())) << runner.error();
    ASSERT_TRUE(pm::Services::Get().sessionDownload.available());
    EXPECT_TRUE(pm::Services::Get().sessionDownload.offer());
    // Read while the session is still open: offer() must already have written the end line, and
    // its number equals the 30 frames run above.
    const nlohmann::json end = LastLine(dir.path / "s.rec");
    EXPECT_EQ(end["end"], 30);
    EXPECT_EQ(end["dump"]["scene"], "Load");
    runner.StopProcessState();
  }
  // Without a recording file there is nothing to hand out, so the service must report itself
  // unavailable.
  o.record.clear();
  panmire::Runner plain(o);
  std::string error;
  ASSERT_TRUE(plain.Prepare(error)) << error;
  plain.StartProcessState();
  EXPECT_FALSE(pm::Services::Get().sessionDownload.available());
  plain.StopProcessState();
}

}  // namespace
