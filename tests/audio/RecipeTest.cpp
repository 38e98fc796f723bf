/*
 * Checks sound synthesis at two levels. The Recipe tests turn short JSON recipes into samples and
 * measure pitch and loudness from the samples themselves, while ClipAssetsTest loads the game's
 * own recipes through the AudioClips cache. Bad recipes must fail with a message that points to
 * the field. The cache is static, so the fixture clears it before and after each test.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioRecipe.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

using namespace pm;
using nlohmann::json;

namespace {
AudioClip Make(const char* recipe) {
  AudioClip c;
  std::string error;
  EXPECT_TRUE(SynthesizeClip(json::parse(recipe), c, error)) << error;
  return c;
}

// Upward zero crossings per second over [from, to) seconds.
float Frequency(const AudioClip& c, float from, float to) {
  size_t a = static_cast<size_t>(from * c.sampleRate), b = static_cast<size_t>(to * c.sampleRate);
  int crossings = 0;
  // Each cycle rises through zero once, so 0.4 s of a 440 Hz tone has about 176 crossings, and 176
  // / 0.4 = 440. Samples are indexed without a check, so the range must lie within the clip.
  for (size_t i = a + 1; i < b; ++i) crossings += c.samples[i - 1] < 0 && c.samples[i] >= 0 ? 1 : 0;
  return crossings / (to - from);
}

// The largest absolute sample in [from, to), or 0 for an empty range; `to` must not go past the
// end of the clip.
float Peak(const AudioClip& c, float from, float to) {
  float p = 0;
  for (size_t i = static_cast<size_t>(from * c.sampleRate); i < static_cast<size_t>(to * c.sampleRate); ++i)
    p = std::max(p, std::fabs(c.samples[i]));
  return p;
}
}  // namespace

TEST(Recipe, NotesPlayInTurnAtTheirPitch) {
  AudioClip c = Make(R"({"wave": "sine", "notes": [[440, 0.5], ["A5", 0.25]], "volume": 0.5})");
  EXPECT_EQ(c.sampleRate, 22050);
  EXPECT_NEAR(c.length(), 0.75f, 1e-3f);
  EXPECT_NEAR(Frequency(c, 0.05f, 0.45f), 440, 5);
  // A5 is an octave above 440 Hz, so 880. One crossing more or less shifts the result by 1 / 0.15
  // = 6.7 Hz here, against 2.5 Hz over the 0.4 s above, hence the wider tolerance.
  EXPECT_NEAR(Frequency(c, 0.55f, 0.7f), 880, 14);
  EXPECT_NEAR(Peak(c, 0.1f, 0.4f), 0.5f, 0.01f);
  EXPECT_LE(Peak(c, 0, 0.75f), 0.5f + 1e-4f);
}

TEST(Recipe, AttackRisesDecayFallsAndRestsAreSilent) {
  AudioClip c = Make(R"({"wave": "square", "notes": [[300, 1.0], ["-", 0.2]], "attack": 0.1, "decay": 0.3})");
  EXPECT_LT(Peak(c, 0, 0.01f), 0.15f);
  EXPECT_GT(Peak(c, 0.09f, 0.11f), 0.9f);
  // "decay" is the time to fall to a third.
  EXPECT_NEAR(Peak(c, 0.39f, 0.41f), 1.0f / 3.0f, 0.03f);
  // The fall is counted from the end of the attack: 0.1 + 0.3 = 0.4 s for a third, and 0.1 + 0.6 =
  // 0.7 s for a ninth.
  EXPECT_NEAR(Peak(c, 0.69f, 0.71f), 1.0f / 9.0f, 0.01f) << "and to a ninth after twice that";
  EXPECT_EQ(Peak(c, 1.0f, 1.2f), 0.0f);
  EXPECT_LT(std::fabs(c.samples[static_cast<size_t>(c.sampleRate * 1.0f) - 1]), 0.05f) << "notes end without a click";
}

TEST(Recipe, GlidesMoveThePitch) {
  AudioClip c = Make(R"({"wave": "triangle", "notes": [[200, 1.0, 600]]})");
  // With an even glide the first fifth averages 240 Hz and the last 560 Hz, which is 320 apart and
  // well over the 200 asked for.
  EXPECT_LT(Frequency(c, 0.0f, 0.2f), Frequency(c, 0.8f, 1.0f) - 200);
}

TEST(Recipe, TracksMixAndTheLongestSetsTheLength) {
  AudioClip c = Make(R"({"tracks": [{"notes": [[440, 0.5]], "volume": 0.5},
                                    {"wave": "noise", "notes": [[4000, 0.25]], "repeat": 4, "volume": 0.3}],
                         "volume": 0.8})");
  // Four repeats of 0.25 s make 1 s, longer than the other track's 0.5 s.
  EXPECT_NEAR(c.length(), 1.0f, 1e-3f);
  EXPECT_GT(Peak(c, 0.6f, 0.9f), 0.05f) << "the noise voice goes on alone";
  // Track volumes add up before the overall volume applies, so the peak can reach (0.5 + 0.3) *
  // 0.8 = 0.64.
  EXPECT_LE(Peak(c, 0, 1.0f), 0.8f * 0.8f + 1e-3f);
}

TEST(Recipe, NoteNames) {
  struct Case {
    const char* name;
    float hz;
  };
  // The cases cover sharps, a flat and a lower-case letter. A name that is wrongly rejected counts
  // as 0 Hz and fails the comparison.
  for (const Case& c : {Case{"A4", 440}, Case{"C4", 261.63f}, Case{"A#4", 466.16f}, Case{"Bb3", 233.08f},
                        Case{"E6", 1318.51f}, Case{"c5", 523.25f}})
    EXPECT_NEAR(NoteFrequency(c.name).value_or(0), c.hz, 0.02f) << c.name;
  for (const char* bad : {"", "H4", "A", "A44", "#4", "Ax4"}) EXPECT_FALSE(NoteFrequency(bad)) << bad;
}

TEST(Recipe, BadRecipesNameTheField) {
  struct Case {
    const char* recipe;
    const char* field;
  };
  const Case cases[] = {
      {R"([1, 2])", "recipe"},
      {R"({"wave": "organ", "notes": [[440, 1]]})", "wave"},
      {R"({"wave": "sine"})", "notes"},
      {R"({"notes": []})", "notes"},
      {R"({"notes": [[440]]})", "notes[0]"},
      {R"({"notes": [[440, 0.1], ["Z9", 0.1]]})", "notes[1][0]"},
      {R"({"notes": [[440, -1]]})", "notes[0][1]"},
      {R"({"notes": [[440, 0.1, "up"]]})", "notes[0][2]"},
      {R"({"notes": [[440, 0.1]], "volume": 3})", "volume"},
      {R"({"notes": [[440, 0.1]], "attack": "slow"})", "attack"},
      {R"({"tracks": [{"notes": [[440, 0.1]]}, {"notes": [[440, 0.1]], "decay": -1}]})", "tracks[1].decay"},
      {R"({"tracks": {}})", "tracks"},
      {R"({"notes": [[440, 100]], "repeat": 2})", "notes"},
  };
  for (const Case& c : cases) {
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(SynthesizeClip(json::parse(c.recipe), clip, error)) << c.recipe;
    // rfind from position 0 can match only at the very start, so the message has to begin with the
    // field's path.
    EXPECT_EQ(error.rfind(c.field, 0), 0u) << c.recipe << " -> " << error;
  }
}

class ClipAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(PANMIRE_ASSETS);
    AudioClips::Clear();
  }
  void TearDown() override { AudioClips::Clear(); }
};

TEST_F(ClipAssetsTest, EverySoundOfTheGameHasARecipe) {
  const char* sounds[] = {"ToastAudio",
                          "BtnAudio",
                          "payCoinAudio",
                          "takeCoinAudio",
                          "takeGoodAudio",
                          "putGoodAudio",
                          "throwGoodAudio",
                          "BigChickenRunAudio",
                          "BigChickenSayAudio",
                          "BigChickenIdleAudio",
                          "SmallChickenWalkAudio",
                          "takeMoneyAudio"};
  LogCapture log;
  for (const char* s : sounds) {
    auto clip = AudioClips::Load(std::string("audio/") + s);
    ASSERT_NE(clip, nullptr) << s;
    EXPECT_EQ(clip->name, s);
    EXPECT_GT(clip->length(), 0.03f) << s;
    // The bounds tell the two kinds of clip apart: effects stay under 1.5 s, while the music below
    // runs for more than 8 s.
    EXPECT_LT(clip->length(), 1.5f) << s << " is a sound effect";
    EXPECT_GT(Peak(*clip, 0, clip->length()), 0.1f) << s << " is audible";
  }
  for (const char* music : {"BGM", "DanceBGM_1"}) {
    auto clip = AudioClips::Load(std::string("audio/") + music);
    ASSERT_NE(clip, nullptr) << music;
    EXPECT_GT(clip->length(), 8.0f) << music;
    // A loop starts and ends quietly, so it joins without a click.
    EXPECT_LT(std::fabs(clip->samples.front()), 0.05f);
    EXPECT_LT(std::fabs(clip->samples.back()), 0.05f);
  }
  EXPECT_TRUE(log.lines().empty() || !log.Contains("AudioClips", LogLevel::Error));
}

TEST_F(ClipAssetsTest, ClipsAreMadeOnceAndShared) {
  auto a = AudioClips::Load("audio/BtnAudio");
  auto b = AudioClips::Load("audio/BtnAudio");
  EXPECT_EQ(a.get(), b.get());
  AudioClips::Clear();
  // `a` still holds the old clip, so its address cannot be used again, and a different pointer
  // proves that a new clip was made.
  EXPECT_NE(AudioClips::Load("audio/BtnAudio").get(), a.get());
}

TEST_F(ClipAssetsTest, MissingAndBadRecipesAreReportedAndPlayNothing) {
  LogCapture log;
  EXPECT_EQ(AudioClips::Load("audio/NoSuchSound"), nullptr);
  EXPECT_TRUE(log.Contains("NoSuchSound", LogLevel::Error));
  Resources::Put("audio/Broken", json::parse(R"({"wave": "sine", "notes": [[440, "long"]]})"));
  log.Clear();
  EXPECT_EQ(AudioClips::Load("audio/Broken"), nullptr);
  EXPECT_TRUE(log.Contains("Broken.json: notes[0][1]", LogLevel::Error));
  log.Clear();
  // The failure is remembered like a clip would be: the second call gives null again without
  // another log line.
  EXPECT_EQ(AudioClips::Load("audio/Broken"), nullptr);
  EXPECT_TRUE(log.lines().empty()) << "reported once";
}
