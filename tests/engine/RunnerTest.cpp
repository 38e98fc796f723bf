#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "TempDir.h"
#include <nlohmann/json.hpp>

namespace {
struct Result {
  int status;
  std::string out;
};
// Runs the built binary with a script; stderr is folded into the output.
Result RunPanmire(const std::string& args, const std::string& script, const TempDir& dir) {
  auto scriptFile = dir.path / "s.txt";
  std::ofstream(scriptFile) << script;
  std::string cmd = std::string(PANMIRE_BINARY) + " --headless --save-dir " + (dir.path / "save").string() +
                    " --script " + scriptFile.string() + " " + args + " 2>&1";
  Result r{0, ""};
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}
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
  };
  for (const auto& c : cases) {
    auto r = RunPanmire(c.args, c.script, dir);
    EXPECT_EQ(r.status, 2) << c.args << " / " << c.script;
    EXPECT_NE(r.out.find(c.expect), std::string::npos) << r.out;
  }
  auto missing = std::string(PANMIRE_BINARY) + " --headless --script /nonexistent/s.txt 2>&1";
  FILE* p = popen(missing.c_str(), "r");
  char buf[512] = {};
  size_t n = fread(buf, 1, sizeof buf - 1, p);
  int st = pclose(p);
  EXPECT_EQ(WEXITSTATUS(st), 2);
  EXPECT_NE(std::string(buf, n).find("cannot read script"), std::string::npos);
}

TEST(RunnerTest, UntilStopsAtThatGameTime) {
  TempDir dir;
  auto r = RunPanmire("--until 2", "dump\nwait 5\ndump\n", dir);
  ASSERT_EQ(r.status, 0) << r.out;
  auto lines = DumpLines(r.out);
  ASSERT_EQ(lines.size(), 1u);
}
