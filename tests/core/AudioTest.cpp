/*
 * Checks which sounds the game plays, and how loudly, against a null audio backend that records
 * each clip. The fixture installs a new backend and loads the Game scene, then the tests call the
 * audio components directly or run frames and read back clips, volumes and haptic pulses.
 */
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "core/AudioManager.h"
#include "core/Sound3D.h"
#include "platform/engine/SceneManager.h"

namespace {

class AudioTest : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    // Replaced before the scene loads, so that the scene's music goes to this backend's record.
    pm::Audio::SetBackend(nullptr);  // a fresh null backend
    engine->scenes().LoadSceneNow("Game");
  }
  pm::NullAudioBackend& played() { return *pm::Audio::nullBackend(); }
};

TEST_F(AudioTest, EffectsFollowTheMusicSwitchButTheButtonPulseDoesNot) {
  AudioManager* audio = game().audioManager.get();
  ASSERT_NE(audio, nullptr);
  const Matter& m = *game().matter;
  // The scene's music is already playing.
  size_t before = played().played.count();
  audio->PlayAudio(m.BtnAudio);
  audio->PlayAudio(m.takeCoinAudio);
  ASSERT_EQ(played().played.count(), before + 2);
  EXPECT_EQ(played().played.at(before)->clip, "BtnAudio");
  EXPECT_GT(m.BtnAudio.clip->length(), 0);
  // Two clips but one pulse: the coin sound gives none.
  EXPECT_EQ(haptics().pulses, std::vector<pm::HapticPulse>{pm::HapticPulse::LightImpact});

  game().userData.setData->music = false;
  audio->PlayAudio(m.BtnAudio);
  audio->PlayAudio(m.takeCoinAudio);
  EXPECT_EQ(played().played.count(), before + 2);
  EXPECT_EQ(haptics().pulses.size(), 2u);
}

TEST_F(AudioTest, TheNewestSoundPlayerWinsAndOlderOnesGo) {
  AudioManager* first = game().audioManager.get();
  pm::Node* n = engine->activeScene().CreateNode("AnotherAudio");
  n->AddComponent<pm::AudioSource>();
  auto* second = n->AddComponent<AudioManager>();
  EXPECT_EQ(game().audioManager.get(), second);
  // Taken while the old player still exists; the handle tests false once that player is destroyed,
  // which a raw pointer could not show.
  pm::Handle<AudioManager> old = pm::Handle<AudioManager>::From(first);
  Run(0.05);
  EXPECT_FALSE(old);
  // A map change reuses the surviving one.
  engine->scenes().LoadSceneNow("Game");
  EXPECT_EQ(game().audioManager.get(), second);
}

TEST_F(AudioTest, AmbientVolumeFadesWithTheAvatarsDistance) {
  auto& gm = AddGameManager();
  pm::Node* avatar = engine->activeScene().CreateNode("Avatar");
  pm::Node* n = engine->activeScene().CreateNode("Hen");
  n->AddComponent<pm::AudioSource>();
  auto* s = n->AddComponent<Sound3D>();
  EXPECT_EQ(s->VolumeNow(), 0);  // no avatar yet
  gm.avatar = avatar->handle();
  // Volumes follow 1 - distance / 10 and stop at 0: 5 gives 0.5, 14 gives 0 rather than -0.4.
  struct Case {
    float distance, volume;
  } cases[] = {{0, 1}, {5, 0.5f}, {10, 0}, {14, 0}};
  for (const auto& c : cases) {
    avatar->SetPosition({0, 0, c.distance});
    Run(0.05);
    EXPECT_NEAR(n->GetComponent<pm::AudioSource>()->volume(), c.volume, 1e-5) << c.distance;
  }
  // Distance 5 again (3-4-5 triangle), worth 0.5 with music on, so the 0 below comes from the
  // switch.
  avatar->SetPosition({3, 0, 4});
  game().userData.setData->music = false;
  Run(0.05);
  EXPECT_EQ(n->GetComponent<pm::AudioSource>()->volume(), 0);
}

}  // namespace
