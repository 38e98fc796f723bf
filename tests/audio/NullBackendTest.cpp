#include <gtest/gtest.h>

#include <string>

#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"

using namespace pm;

// Without an audio device the null backend stands in, for a whole headless
// day or a long session in a window: its record of what would have played
// keeps the newest sounds and a count, not every sound for ever.
TEST(NullBackendTest, ALongRunKeepsOnlyTheNewestSoundsAndTheirCount) {
  Audio::SetBackend(nullptr);
  Engine engine;
  auto* source = engine.activeScene().CreateNode("Speaker")->AddComponent<AudioSource>();
  const PlayedSounds& played = Audio::nullBackend()->played;
  EXPECT_EQ(played.count(), 0u);
  EXPECT_EQ(played.back(), nullptr);
  auto clip = std::make_shared<AudioClip>();
  const size_t total = 100 * PlayedSounds::kKept + 7;
  for (size_t i = 0; i < total; ++i) {
    clip->name = "clip" + std::to_string(i);
    source->PlayOneShot(clip, 0.5f);
  }
  EXPECT_EQ(played.count(), total);
  ASSERT_NE(played.back(), nullptr);
  EXPECT_EQ(played.back()->clip, "clip" + std::to_string(total - 1));
  EXPECT_FLOAT_EQ(played.back()->volume, 0.5f);
  const size_t oldestKept = total - PlayedSounds::kKept;
  ASSERT_NE(played.at(oldestKept), nullptr);
  EXPECT_EQ(played.at(oldestKept)->clip, "clip" + std::to_string(oldestKept));
  EXPECT_EQ(played.at(oldestKept - 1), nullptr) << "older sounds are forgotten";
  EXPECT_EQ(played.at(0), nullptr);
  EXPECT_EQ(played.at(total), nullptr) << "not played yet";
  Audio::SetBackend(nullptr);
}
