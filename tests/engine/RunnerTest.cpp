/*
 * Tests the built binary from outside: a script or a set of options goes in, and the exit status,
 * the messages and the JSON dump lines are checked. Small helpers run the command, with error
 * output folded into standard output, and then split the text into dump lines, which start with a
 * brace, and messages. Refused or failed runs must end with status 2 and, in many cases, exactly
 * one message. The save folder tests also check what is, or is not, left on disk. Each test has
 * its own temporary folder.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>
#include "Shell.h"
#include "TempDir.h"
#include "headless/Options.h"
#include "headless/Script.h"

namespace {
using testshell::Result;
using testshell::RunCommand;
// Runs the built binary with a script; stderr is folded into the output.
Result RunPanmire(const std::string& args, const std::string& script, const TempDir& dir,
                  const std::string& redirect = "2>&1") {
  // The extra args come after this function's own options, so a case can pass a second --save-dir,
  // and that later one is the folder used.
  auto scriptFile = dir.path / "s.txt";
  // The stream is a temporary that closes at the end of the statement, so the whole script is on
  // disk before the binary reads it.
  std::ofstream(scriptFile) << script;
  return RunCommand(std::string(PANMIRE_BINARY) + " --headless --save-dir " + (dir.path / "save").string() +
                    " --script " + scriptFile.string() + " " + args + " " + redirect);
}
// Lines of the output that are not dump lines.
int CountLines(const std::string& out) {
  // Dump lines are told apart only by their first character. The test for an empty line comes
  // first, so that character exists when it is read.
  int n = 0;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) n += !l.empty() && l[0] != '{';
  return n;
}
// A line that starts with a brace but is not whole JSON makes parse throw, which fails the test;
// it is not skipped.
std::vector<nlohmann::json> DumpLines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);)
    if (!l.empty() && l[0] == '{') lines.push_back(nlohmann::json::parse(l));
  return lines;
}
}  // namespace

TEST(RunnerTest, LoadingSceneOpensTheGameAfterOneSecond) {
  TempDir dir;
  // Waits count game time and add up: the first dump is at 0.5, before the one-second change of
  // scene, and the second at 0.5 + 1 = 1.5, after it.
  auto r = RunPanmire("", "wait 0.5\ndump first\nwait 1\ndump\n", dir);
  ASSERT_EQ(r.status, 0) << r.out;
  auto lines = DumpLines(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  EXPECT_EQ(lines[0]["scene"], "Load");
  EXPECT_EQ(lines[0]["label"], "first");
  EXPECT_NEAR(lines[0]["t"].get<double>(), 0.5, 1e-6);
  EXPECT_EQ(lines[1]["scene"], "Game");
  EXPECT_NEAR(lines[1]["t"].get<double>(), 1.5, 1e-6);
}

TEST(RunnerTest, DumpFileAndQuit) {
  TempDir dir;
  auto dump = dir.path / "d.jsonl";
  // Covers several rules at once: comments are dropped on their own line and after a command,
  // dumps go to the named file, and nothing after quit runs, so "dump b" leaves no line.
  auto r = RunPanmire("--dump " + dump.string(), "# comment only\nwait 0.1  # trailing\ndump a\nquit\ndump b\n", dir);
  ASSERT_EQ(r.status, 0) << r.out;
  std::ifstream in(dump);
  std::stringstream ss;
  ss << in.rdbuf();
  auto lines = DumpLines(ss.str());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["label"], "a");
}

TEST(RunnerTest, RestartStartsAgainFromTheLoadingScene) {
  TempDir dir;
  // Restart sets game time back to 0 as well as the scene, so the 1.2 seconds after it are counted
  // afresh and pass the one-second loading time again.
  auto r = RunPanmire("", "wait 1.5\ndump\nrestart\ndump\nwait 1.2\ndump\n", dir);
  ASSERT_EQ(r.status, 0) << r.out;
  auto lines = DumpLines(r.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["scene"], "Game");
  EXPECT_EQ(lines[1]["scene"], "Load");
  EXPECT_EQ(lines[1]["t"], 0.0);
  EXPECT_EQ(lines[2]["scene"], "Game");
}

TEST(RunnerTest, BadInputEndsWithStatusTwoAndOneLine) {
  TempDir dir;
  struct Case {
    std::string args, script, expect;
  };
  // Script lines are counted from 1. The args stand last, before the shell's redirection, so a
  // bare "--until" really has no value. Limits are tried just past the edge: 253402300800 is one
  // second over the largest clock value, and a start of 253402300000 plus 1000 passes it by a
  // script command, though each number alone is accepted.
  const Case cases[] = {
      {"", "wait 1\nfly 3\n", "script line 2: unknown command \"fly\""},
      {"", "wait\n", "script line 1: usage: wait SECONDS"},
      {"", "wait soon\n", "script line 1 (wait): SECONDS must be seconds from 0 to 1e9"},
      {"", "tap 1\n", "usage: tap X Y"},
      {"", "clock 5\n", "expects +SECONDS"},
      {"--seed -4", "", "--seed needs a whole number"},
      {"--until", "", "--until needs a value"},
      {"--bogus", "", "unknown argument \"--bogus\""},
      {"--offscreen 12", "", "--offscreen needs a size"},
      // Numbers outside what the run can mean, each named.
      {"--clock 253402300800", "quit\n", "--clock needs Unix seconds from 0 to 253402300799, got \"253402300800\""},
      {"--clock 99999999999999999999", "quit\n", "--clock needs Unix seconds"},
      {"--clock -1", "quit\n", "--clock needs Unix seconds"},
      {"--speed 1e-300", "quit\n", "--speed needs a factor from 0.01 to 100, got \"1e-300\""},
      {"--speed 0", "quit\n", "--speed needs a factor"},
      {"--until 1e300", "quit\n", "--until needs seconds of game time from 0 to 1e9"},
      {"--dump-every 0", "quit\n", "--dump-every needs seconds of game time from 0.01 to 1e9, got \"0\""},
      {"--dump-every -3", "quit\n", "--dump-every needs seconds of game time"},
      {"--offscreen 9000x10", "quit\n", "--offscreen needs a size"},
      {"--screen 390", "quit\n", "--screen needs a size like 390x844"},
      {"", "screen 844x3\n", "script line 1 (screen): expects a size like 844x390"},
      {"", "wait 2e17\n", "script line 1 (wait): SECONDS must be seconds from 0 to 1e9, got \"2e17\""},
      {"", "wait nan\n", "script line 1 (wait): SECONDS must be seconds"},
      {"", "wait 1e39\n", "script line 1 (wait): SECONDS must be seconds"},
      {"", "joy 0 1 2e17\n", "script line 1 (joy): S must be seconds from 0 to 1e9"},
      {"--clock 253402300000", "clock +1000\n", "script line 1 (clock): would move the clock to 253402301000"},
      {"", "clock +99999999999\n", "script line 1 (clock): expects +SECONDS"},
  };
  for (const auto& c : cases) {
    auto r = RunPanmire(c.args, c.script, dir);
    EXPECT_EQ(r.status, 2) << c.args << " / " << c.script;
    EXPECT_NE(r.out.find(c.expect), std::string::npos) << r.out;
    // A single message line means no usage text or follow-on errors bury the cause.
    EXPECT_EQ(CountLines(r.out), 1) << r.out;
  }
  // The largest accepted values still run.
  auto fine = RunPanmire("--clock 253402300000 --speed 0.01 --until 1e9", "wait 0.1\nquit\n", dir);
  EXPECT_EQ(fine.status, 0) << fine.out;
  auto missing = std::string(PANMIRE_BINARY) + " --headless --script /nonexistent/s.txt 2>&1";
  FILE* p = popen(missing.c_str(), "r");
  char buf[512] = {};
  size_t n = fread(buf, 1, sizeof buf - 1, p);
  // pclose returns the raw wait status, so WEXITSTATUS is needed to get the exit code out of it.
  // The buffer was zeroed and read one byte short, and only the n bytes read are turned into a
  // string.
  int st = pclose(p);
  EXPECT_EQ(WEXITSTATUS(st), 2);
  EXPECT_NE(std::string(buf, n).find("cannot read script"), std::string::npos);
}

// Arguments an unfriendly user might give: two modes at once, or an empty
// value (which once meant the user's own save folder, standard output, or a
// headless run that never ends). Each is refused before anything runs.
TEST(RunnerTest, ConflictingModesAndEmptyValuesAreRefused) {
  TempDir dir;
  // Every case is given this folder, and no test code creates it. Its absence after the loop
  // therefore proves that each refusal came before the run touched the disk.
  const std::string save = "--save-dir " + (dir.path / "save").string() + " ";
  struct Case {
    std::string args, expect;
  } cases[] = {
      {"--window --headless", "--window and --headless cannot be used together: choose one mode"},
      {"--headless --offscreen 96x160", "--headless and --offscreen cannot be used together"},
      {"--offscreen 96x160 --window", "--offscreen and --window cannot be used together"},
      {"--offscreen 96x160 --screen 390x844", "--screen is for --headless runs"},
      {"--headless --save-dir ''", "--save-dir needs a value (DIR), got an empty one"},
      {"--headless --dump ''", "--dump needs a value (FILE), got an empty one"},
      {"--headless --assets ''", "--assets needs a value (DIR), got an empty one"},
      {"--headless --remote-config ''", "--remote-config needs a value (FILE), got an empty one"},
      {"--headless --script ''", "--script needs a value (FILE|-), got an empty one"},
      {"--balance-report ''", "--balance-report needs a value (DIR), got an empty one"},
  };
  for (const auto& c : cases) {
    // timeout: a refusal that is not made must not hang the suite.
    auto r = RunCommand("timeout 30 " + std::string(PANMIRE_BINARY) + " " + save + c.args + " --until 1 2>&1");
    // timeout itself ends with 124 when it has to stop a command, so a run that hangs cannot pass
    // for a refusal with status 2.
    EXPECT_EQ(r.status, 2) << c.args << ": " << r.out;
    EXPECT_NE(r.out.find("panmire: " + c.expect), std::string::npos) << c.args << ": " << r.out;
    EXPECT_EQ(CountLines(r.out), 1) << c.args << ": " << r.out;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path / "save")) << "a refused run touched the save folder";
  // One mode named twice is still one mode.
  auto fine = RunCommand(std::string(PANMIRE_BINARY) + " " + save + "--headless --headless --until 1 2>&1");
  EXPECT_EQ(fine.status, 0) << fine.out;
}

// Output that is lost is a failed run, with one line saying what was lost.
TEST(RunnerTest, LostOutputFailsTheRun) {
  TempDir dir;
  // The order in "2>&1 >/dev/full" matters. Errors are first sent to the pipe the test reads, and
  // only then is standard output moved to the device. The other way round, both would go to
  // /dev/full, which fails every write with "No space left on device", and the message would be
  // lost too.
  struct Case {
    const char* what;
    std::string args, redirect, expect;
  } cases[] = {
      {"dump file on a full disk", "--dump /dev/full", "2>&1",
       "cannot write the dump to \"/dev/full\": No space left on device"},
      {"standard output on a full disk", "", "2>&1 >/dev/full",
       "cannot write the dump to standard output: No space left"},
      {"save folder that takes no files", "--save-dir /proc/self", "2>&1",
       "cannot write in save folder \"/proc/self\""},
  };
  for (const auto& c : cases) {
    auto r = RunPanmire(c.args, "wait 0.1\ndump\n", dir, c.redirect);
    EXPECT_EQ(r.status, 2) << c.what << ": " << r.out;
    EXPECT_NE(r.out.find(c.expect), std::string::npos) << c.what << ": " << r.out;
    EXPECT_EQ(CountLines(r.out), 1) << c.what << ": " << r.out;
  }
}

// A script that could never end the run is refused rather than run for ever.
TEST(RunnerTest, ScriptWithoutCommandsOrAFolderIsAnError) {
  TempDir dir;
  // Blank lines and comments, indented ones included, do not count as commands, so the second
  // script is as empty as the first.
  for (const std::string& script : {std::string(""), std::string("# nothing to do\n\n   # really\n")}) {
    auto r = RunPanmire("", script, dir);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("has no commands"), std::string::npos) << r.out;
  }
  // On Linux a folder can be opened like a file and fails only when read. Without a check of its
  // own it could look like an empty script and get the wrong message.
  auto r = RunCommand(std::string(PANMIRE_BINARY) + " --headless --save-dir " + (dir.path / "save").string() +
                      " --script " + dir.path.string() + " 2>&1");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("it is a folder"), std::string::npos) << r.out;
}

TEST(RunnerTest, HeadlessWithoutScriptOrUntilSaysItRunsUntilStopped) {
  TempDir dir;
  // Nothing in these options ends the run, so timeout stops it after two seconds of real time and
  // returns 124. An early exit of the game would show its own status instead.
  auto r = RunCommand("timeout 2 " + std::string(PANMIRE_BINARY) + " --headless --save-dir " +
                      (dir.path / "save").string() + " 2>&1");
  EXPECT_EQ(r.status, 124) << r.out;  // still running when stopped
  EXPECT_NE(r.out.find("headless with no --script and no --until: the game runs until it is stopped"),
            std::string::npos)
      << r.out;
}

// Broken content stops the run at start-up with the problem, and nothing is saved.
TEST(RunnerTest, BrokenContentStopsStartUpWithStatusTwo) {
  TempDir dir;
  namespace fs = std::filesystem;
  fs::path assets = dir.path / "assets";
  // The whole asset folder is copied so that one key can be removed without touching the assets
  // the other tests use.
  fs::copy(PANMIRE_ASSETS, assets, fs::copy_options::recursive);
  std::ifstream in(assets / "config/Matter.json");
  nlohmann::json matter = nlohmann::json::parse(in);
  // The reader is closed before the same file is opened again with trunc and rewritten.
  in.close();
  matter.erase("tipMinDis");
  std::ofstream(assets / "config/Matter.json", std::ios::trunc) << matter.dump(1);
  auto r = RunPanmire("--assets " + assets.string(), "wait 2\ndump\n", dir);
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("panmire: broken content: " + (assets / "config/Matter.json").string() + ": tipMinDis: missing"),
            std::string::npos)
      << r.out;
  // The script asks for a dump after two seconds, so the absence of dump lines shows the run
  // stopped before the script got that far.
  EXPECT_TRUE(DumpLines(r.out).empty()) << r.out;
  EXPECT_FALSE(fs::exists(dir.path / "save/save.json"));
}

// --help: every option and every script command, one line each with what it does.
TEST(RunnerTest, HelpListsEveryOptionAndScriptCommand) {
  auto r = RunCommand(std::string(PANMIRE_BINARY) + " --help");
  ASSERT_EQ(r.status, 0);
  std::map<std::string, std::string> lines;  // name -> what it does
  std::istringstream in(r.out);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("  ", 0) != 0) continue;
    // Takes the line apart by spaces. In "  tap X Y   Taps there" the first double space after the
    // name is at index 9, where the arguments end. The name is cut at the single space at index 5,
    // giving "tap", and the description starts at the next character that is not a space.
    size_t gap = l.find("  ", 2);  // the name and its arguments, then the description
    ASSERT_NE(gap, std::string::npos) << l;
    lines[l.substr(2, l.find(' ', 2) - 2)] = l.substr(l.find_first_not_of(' ', gap));
  }
  // The binary's commands live in another process, so they have to be registered here too before
  // Names() can list them.
  panmire::ScriptCommands::RegisterBuiltins();
  std::vector<std::string> expected = panmire::OptionNames();
  for (const auto& n : panmire::ScriptCommands::Names()) expected.push_back(n);
  for (const auto& name : expected) {
    auto it = lines.find(name);
    ASSERT_NE(it, lines.end()) << name << " is missing from --help:\n" << r.out;
    // Two spaces mean at least three words, which keeps out descriptions that only repeat the
    // name.
    EXPECT_GE(std::count(it->second.begin(), it->second.end(), ' '), 2) << name << ": " << it->second;
  }
  // Equal sizes catch the opposite mistake: an entry in the help that is neither an option nor a
  // command.
  EXPECT_EQ(lines.size(), expected.size()) << r.out;
}

TEST(RunnerTest, UntilStopsAtThatGameTime) {
  TempDir dir;
  auto r = RunPanmire("--until 2", "dump\nwait 5\ndump\n", dir);
  ASSERT_EQ(r.status, 0) << r.out;
  auto lines = DumpLines(r.out);
  // The first dump is written at time 0. The wait of 5 is cut off at 2, so the second dump is
  // never reached.
  ASSERT_EQ(lines.size(), 1u);
}

// The runner's own dump lines come at their game times, beside the script's.
TEST(RunnerTest, DumpEveryWritesLinesAtThatPace) {
  TempDir dir;
  // The script is over at 2 seconds, but the run goes on to 4.5, because --until decides the end
  // when it is given.
  auto r = RunPanmire("--until 4.5 --dump-every 1.5", "wait 2\ndump mine\n", dir);
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::pair<std::string, double>> got;
  for (const auto& l : DumpLines(r.out)) got.push_back({l["label"].get<std::string>(), l["t"].get<double>()});
  // Lines fall on multiples of 1.5, starting with one at 0 and including the one that coincides
  // with the end of the run.
  std::vector<std::pair<std::string, double>> expected = {
      {"every", 0}, {"every", 1.5}, {"mine", 2}, {"every", 3}, {"every", 4.5}};
  ASSERT_EQ(got.size(), expected.size()) << r.out;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].first, expected[i].first) << i;
    EXPECT_NEAR(got[i].second, expected[i].second, 0.02) << i;
  }
}

namespace {
// A file that does not exist gives an empty string and no error, which lets the polling below
// start before the lock file has been created.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

// Two processes on one save folder would stage saves through the same files
// and overwrite each other's progress: the second one is refused, says who
// holds the folder, and leaves it alone; the lock goes with the holder, even
// when it is killed.
TEST(RunnerTest, OneProcessAtATimeWritesASaveFolder) {
  TempDir dir;
  const auto save = dir.path / "save";
  std::ofstream(dir.path / "forever.txt") << "wait 1e9\n";
  std::string bin = PANMIRE_BINARY, saveArg = save.string(), scriptArg = (dir.path / "forever.txt").string();
  std::vector<std::string> args = {bin, "--headless", "--save-dir", saveArg, "--script", scriptArg};
  // posix_spawn wants a list of char pointers that ends in null. They point into the strings in
  // args, so that vector must stay alive and unchanged until the spawn. Starting the binary
  // without a shell also makes the returned pid the game's own, the one its lock file must hold.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The endless run has both output streams sent to /dev/null, so it cannot write into the test's
  // own output.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t first = 0;
  ASSERT_EQ(posix_spawn(&first, bin.c_str(), &quiet, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&quiet);
  // The first one is playing once it holds the lock and has saved.
  const std::string pid = std::to_string(first);
  auto playing = [&] {
    return std::filesystem::exists(save / "save.json") && ReadAll(save / "panmire.lock").rfind(pid, 0) == 0;
  };
  // Polls for at most 200 times 50 ms, about ten seconds of sleep, and goes on as soon as the
  // first run is ready.
  for (int i = 0; i < 200 && !playing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Playing() only checks that the lock starts with the pid, which a longer number could also do;
  // this compares the whole content, newline included.
  ASSERT_EQ(ReadAll(save / "panmire.lock"), pid + "\n");

  std::ofstream(dir.path / "s.txt") << "wait 3\ndump\n";
  // The dump file is placed inside the locked folder on purpose: if the refusal came after opening
  // the outputs, second.jsonl would exist.
  auto refused = RunCommand(bin + " --headless --save-dir " + saveArg + " --script " + (dir.path / "s.txt").string() +
                            " --dump " + (save / "second.jsonl").string() + " 2>&1");
  EXPECT_EQ(refused.status, 2) << refused.out;
  EXPECT_NE(refused.out.find("save folder \"" + saveArg + "\" is in use by another panmire (process " + pid + ")"),
            std::string::npos)
      << refused.out;
  EXPECT_EQ(CountLines(refused.out), 1) << refused.out;
  EXPECT_FALSE(std::filesystem::exists(save / "second.jsonl"));  // nothing of its own in the folder

  ::kill(first, SIGKILL);
  // SIGKILL cannot be caught, so the holder gets no chance to clean up. Waiting for it makes sure
  // the process is gone before the next run tries to take the folder.
  int status = 0;
  ::waitpid(first, &status, 0);
  auto next =
      RunCommand(bin + " --headless --save-dir " + saveArg + " --script " + (dir.path / "s.txt").string() + " 2>&1");
  EXPECT_EQ(next.status, 0) << next.out;
  ASSERT_EQ(DumpLines(next.out).size(), 1u) << next.out;
  EXPECT_EQ(DumpLines(next.out)[0]["scene"], "Game");
}
