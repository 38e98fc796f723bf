/*
 * Runs the built game binary as a child process and judges it by its exit status, its printed
 * output and the files it leaves behind. Each test writes a short script into a folder of its own,
 * hands it over with --script, and then reads back the PNG, the dump or the error text. The
 * fixture first probes for an EGL device, so on a machine without one no test body runs, not even
 * those that draw nothing.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "RenderingRequired.h"
#include "desktop/OffscreenContext.h"

namespace fs = std::filesystem;

namespace {
struct RunResult {
  // The exit code of the command, or -1 when it could not be started or did not exit normally.
  int status;
  std::string output;
};

// Runs a shell command; its standard error is folded into the output, so a
// failing child always says why.
RunResult RunShellCommand(const std::string& command) {
  // In the shell the redirection binds to the last command of the string, so pass one simple
  // command, not a list joined by semicolons.
  std::string cmd = command + " 2>&1";
  RunResult r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) r.output += buf;
  int st = pclose(p);
  // The exit code is only defined after a normal exit; -1 lies outside 0..255, so a killed run
  // cannot be mistaken for either the 0 or the 2 that the tests expect.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

RunResult Panmire(const std::string& args) { return RunShellCommand(std::string(PANMIRE_BINARY) + " " + args); }

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    panmire::OffscreenContext probe;
    std::string error;
    // The macro returns from SetUp, so the folder below is not made and gtest leaves out the test
    // body.
    if (!probe.Create(16, 16, error)) PM_SKIP_RENDERING("no EGL: " + error);
    // The process id and the test name keep tests that run at the same time out of each other's
    // files.
    dir = fs::temp_directory_path() / ("pm-shot-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Writes the script and returns its path. The temporary stream closes at the end of its
  // statement, so the text is on disk before the child starts. The file name is fixed: a second
  // call in the same test overwrites the first script.
  std::string Script(const std::string& text) {
    auto file = dir / "s.script";
    std::ofstream(file) << text;
    return file.string();
  }
  fs::path dir;
};
}  // namespace

TEST_F(ScreenshotTest, OffscreenRunWritesTheGameScene) {
  auto png = dir / "out.png";
  RunResult r = Panmire("--offscreen 108x192 --save-dir " + (dir / "save").string() + " --script " +
                        Script("wait 2\nscreenshot " + png.string() + "\n") + " --dump " + (dir / "d.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  int w = 0, h = 0, n = 0;
  // The last argument asks for three channels whatever the file holds, which is why the loop below
  // steps by 3; n only reports the file's own count.
  unsigned char* px = stbi_load(png.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 108);
  EXPECT_EQ(h, 192);
  // A picture, not a blank: many distinct colours.
  std::set<int> colours;
  for (int i = 0; i < w * h; ++i) colours.insert(px[i * 3] << 16 | px[i * 3 + 1] << 8 | px[i * 3 + 2]);
  stbi_image_free(px);
  EXPECT_GT(colours.size(), 50u);
}

TEST_F(ScreenshotTest, AnUnwritableScreenshotFailsTheRun) {
  struct Case {
    std::string file, expect;
  } cases[] = {
      {(dir / "missing" / "x.png").string(), "no folder"},
      // The device takes the open but not the bytes: the picture is lost, and the run says so.
      {"/dev/full", "screenshot: cannot write \"/dev/full\": No space left on device"},
  };
  for (const auto& c : cases) {
    RunResult r = Panmire("--offscreen 64x64 --save-dir " + (dir / "save").string() + " --script " +
                          Script("wait 0.1\nscreenshot " + c.file + "\n"));
    EXPECT_EQ(r.status, 2) << c.file;
    EXPECT_NE(r.output.find(c.expect), std::string::npos) << r.output;
  }
}

TEST_F(ScreenshotTest, WindowWithoutADisplaySaysSo) {
  // A plain skip even where rendering is required, since having a display is no broken set-up.
  if (getenv("DISPLAY") || getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display is there";
  RunResult r = Panmire("--window --save-dir " + (dir / "save").string() + " --script " + Script("quit\n"));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("needs a display"), std::string::npos) << r.output;
}

TEST_F(ScreenshotTest, HeadlessRunsCannotTakeScreenshots) {
  RunResult r = Panmire("--headless --save-dir " + (dir / "save").string() + " --script " +
                        Script("screenshot " + (dir / "x.png").string() + "\n"));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("rendering mode"), std::string::npos) << r.output;
}

TEST_F(ScreenshotTest, WindowRunUnderAVirtualDisplay) {
  if (system("command -v xvfb-run >/dev/null 2>&1") != 0) PM_SKIP_RENDERING("no xvfb-run");
  auto png = dir / "win.png";
  auto dump = dir / "d.json";
  // The tap presses the HUD's add-coin button.
  std::string script = Script("wait 2.5\nscreenshot " + png.string() + "\ntap 178 51\nwait 0.2\ndump\nquit\n");
  // With -a xvfb-run picks a free display number, so parallel runs do not collide. The virtual
  // screen of 1024x1024 leaves room for the 540x960 window checked below.
  RunResult r = RunShellCommand("xvfb-run -a -s '-screen 0 1024x1024x24' " + std::string(PANMIRE_BINARY) +
                                " --window --save-dir " + (dir / "save").string() + " --speed 4 --dump " +
                                dump.string() + " --script " + script);
  ASSERT_EQ(r.status, 0) << r.output;
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(png.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  stbi_image_free(px);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  std::ifstream in(dump);
  std::string line;
  std::getline(in, line);
  // The comma after the 5 is part of the match, so 50 or 51 coins would not pass.
  EXPECT_NE(line.find("\"Coin\":5,"), std::string::npos) << line;
}
