/*
 * Checks that the preloader lists a folder and makes one clip per frame, so that a later
 * AudioClips::Load is answered from the cache, and that a folder it cannot list gives only a
 * warning. The resource root and both caches are static, so the fixture points them at a temporary
 * folder and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioClips.h"
#include "platform/audio/ClipPreloader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"

using namespace pm;
namespace fs = std::filesystem;

namespace {
class ClipPreloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = Resources::Root();
    // The process id keeps test runs going on at the same time out of each other's folder.
    root = fs::temp_directory_path() / ("pm-preload-" + std::to_string(::getpid()));
    fs::create_directories(root / "sfx");
    std::ofstream(root / "sfx" / "b.json") << R"({"notes": [[440, 0.05]]})";
    std::ofstream(root / "sfx" / "a.json") << R"({"notes": [[220, 0.05]]})";
    // This file must not be counted: the folder's two recipes less the one made in the first frame
    // leave pending() at 1.
    std::ofstream(root / "sfx" / "notes.txt") << "not a recipe";
    Resources::SetRoot(root);
    Resources::ClearCache();
    AudioClips::Clear();
  }
  void TearDown() override {
    Resources::SetRoot(saved);
    Resources::ClearCache();
    AudioClips::Clear();
    fs::remove_all(root);
  }
  ClipPreloader* Preloader(const char* folder) {
    auto* p = engine.activeScene().CreateNode("Loading")->AddComponent<ClipPreloader>();
    p->folder = folder;
    return p;
  }
  Engine engine;
  fs::path saved, root;
};
}  // namespace

TEST_F(ClipPreloaderTest, SynthesisesOneRecipeAFrame) {
  ClipPreloader* p = Preloader("sfx");
  engine.Frame(1.0f / 60);  // Start lists the folder, then the first recipe is made
  EXPECT_EQ(p->pending(), 1u);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(p->pending(), 0u);
  // The clips are ready: the cache answers even with the recipe gone.
  fs::remove(root / "sfx" / "a.json");
  Resources::ClearCache();
  auto a = AudioClips::Load("sfx/a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name, "a");
  engine.Frame(1.0f / 60);
  EXPECT_EQ(p->pending(), 0u);
}

TEST_F(ClipPreloaderTest, AMissingFolderIsOnlyAWarning) {
  LogCapture log;
  ClipPreloader* p = Preloader("nothing-here");
  engine.Frame(1.0f / 60);
  EXPECT_EQ(p->pending(), 0u);
  EXPECT_TRUE(log.Contains("cannot list", LogLevel::Warning));
}
