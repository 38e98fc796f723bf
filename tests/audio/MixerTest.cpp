/*
 * Drives the mixer through AudioSource and Audio and checks what reaches a fake device. The
 * fixture gives the device to the mixer and the mixer to Audio, and keeps plain pointers to both,
 * which hold until TearDown removes the backend. Clips are looked up by name, so those that a test
 * tells apart need different names.
 */
#include <gtest/gtest.h>

#include "FakeAudioDevice.h"
#include "platform/audio/MixerBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"

using namespace pm;

namespace {
// Passing 0 samples makes a clip with a name but no sound.
std::shared_ptr<AudioClip> Clip(const char* name, size_t samples = 2205) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->samples.assign(samples, 0.1f);
  return c;
}
}  // namespace

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto d = std::make_unique<FakeAudioDevice>();
    // The pointer is taken before the move, which leaves the unique_ptr empty.
    device = d.get();
    auto m = std::make_unique<MixerBackend>(std::move(d));
    mixer = m.get();
    Audio::SetBackend(std::move(m));
    Node* n = engine.activeScene().CreateNode("Speaker");
    source = n->AddComponent<AudioSource>();
  }
  void TearDown() override {
    // The pause belongs to Audio and not to the mixer, so it is lifted here even when a failed
    // ASSERT ends a test half way.
    Audio::SetListenerPaused(false);
    Audio::SetBackend(nullptr);
  }
  // The voices sounding the clip named `clip`.
  std::vector<FakeAudioDevice::VoiceId> VoicesOf(const std::string& clip) const {
    return device->Playing(device->BufferOf(clip));
  }

  Engine engine;
  FakeAudioDevice* device = nullptr;
  MixerBackend* mixer = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(MixerTest, OneShotsOverlap) {
  auto coin = Clip("coin"), pop = Clip("pop");
  source->PlayOneShot(coin);
  source->PlayOneShot(coin);
  source->PlayOneShot(pop, 0.5f);
  EXPECT_EQ(device->Sounding(), 3);
  EXPECT_EQ(mixer->busyOneShots(), 3);
  EXPECT_EQ(device->buffersCreated, 2) << "each clip is uploaded once";
}

TEST_F(MixerTest, AFullPoolGivesUpTheOldestOneShot) {
  auto first = Clip("first"), other = Clip("other"), last = Clip("last");
  source->PlayOneShot(first);
  // Counting starts at 1 because "first" already holds a voice, so the pool ends up exactly full.
  for (int i = 1; i < MixerBackend::kOneShotVoices; ++i) source->PlayOneShot(other);
  FakeAudioDevice::VoiceId oldest = VoicesOf("first").front();
  ASSERT_EQ(mixer->busyOneShots(), MixerBackend::kOneShotVoices);
  source->PlayOneShot(last);
  EXPECT_EQ(mixer->busyOneShots(), MixerBackend::kOneShotVoices);
  // Two starts on one voice show that it was cut short and used again, not replaced by a new one.
  EXPECT_EQ(device->voices.at(oldest).starts, 2);
  EXPECT_TRUE(VoicesOf("first").empty());
  EXPECT_EQ(VoicesOf("last"), std::vector<FakeAudioDevice::VoiceId>{oldest});
}

TEST_F(MixerTest, FinishedVoicesAreReusedBeforeAnyIsCutShort) {
  auto a = Clip("a");
  source->PlayOneShot(a);
  source->PlayOneShot(a);
  // Ids rise with each voice created and the map is sorted by id, so begin() is the voice made
  // first and the next id is the second.
  FakeAudioDevice::VoiceId firstVoice = device->voices.begin()->first;
  device->Finish(firstVoice);
  source->PlayOneShot(a);
  EXPECT_EQ(device->voices.at(firstVoice).starts, 2);
  EXPECT_EQ(device->voices.at(firstVoice + 1).starts, 1);
}

TEST_F(MixerTest, VolumePitchAndLoopReachTheDevice) {
  source->clip = Clip("music");
  source->SetVolume(0.6f);
  source->SetPitch(1.5f);
  source->SetLoop(true);
  source->Play();
  ASSERT_TRUE(source->isPlaying());
  auto playing = VoicesOf("music");
  ASSERT_EQ(playing.size(), 1u);
  auto& v = device->voices.at(playing[0]);
  EXPECT_FLOAT_EQ(v.gain, 0.6f);
  EXPECT_FLOAT_EQ(v.pitch, 1.5f);
  EXPECT_TRUE(v.loop);
  source->SetVolume(0.2f);
  EXPECT_FLOAT_EQ(v.gain, 0.2f);
  source->PlayOneShot(Clip("pop"), 0.5f);
  ASSERT_EQ(VoicesOf("pop").size(), 1u);
  // A one-shot's gain is the source's volume times its own scale: 0.2 * 0.5 = 0.1.
  EXPECT_FLOAT_EQ(device->voices.at(VoicesOf("pop").front()).gain, 0.1f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(MixerTest, ListenerPauseHoldsAndResumesOnlyWhatWasSounding) {
  source->clip = Clip("music");
  source->SetLoop(true);
  source->Play();
  source->PlayOneShot(Clip("coin"));
  auto finished = Clip("done");
  source->PlayOneShot(finished);
  // This clip ends before the pause, so lifting the pause must not bring it back.
  device->Finish(VoicesOf("done").front());
  ASSERT_EQ(device->Sounding(), 2);

  Audio::SetListenerPaused(true);
  EXPECT_EQ(device->Sounding(), 0);
  source->PlayOneShot(Clip("while paused"));
  EXPECT_EQ(device->Sounding(), 0) << "one-shots during the pause are dropped";

  Node* other = engine.activeScene().CreateNode("Other");
  auto* late = other->AddComponent<AudioSource>();
  late->clip = Clip("late");
  late->Play();
  EXPECT_EQ(device->Sounding(), 0) << "music started during the pause waits";

  Audio::SetListenerPaused(false);
  // The three are the music and the coin, which resume, and "late", which now starts. The one-shot
  // played during the pause stays dropped.
  EXPECT_EQ(device->Sounding(), 3);
}

TEST_F(MixerTest, DestroyedSourcesGiveBackTheirVoice) {
  source->clip = Clip("music");
  source->Play();
  size_t voices = device->voices.size();
  Destroy(source->node());
  engine.Frame(1.0f / 60);
  EXPECT_EQ(device->voices.size(), voices - 1);
}

TEST_F(MixerTest, ReleasingClipsFreesTheirBuffers) {
  source->PlayOneShot(Clip("a"));
  source->PlayOneShot(Clip("b"));
  ASSERT_EQ(device->buffers.size(), 2u);
  // The sounding voices have to stop as well, since they would otherwise go on playing buffers
  // that are gone.
  mixer->ReleaseClips();
  EXPECT_TRUE(device->buffers.empty());
  EXPECT_EQ(device->Sounding(), 0);
}

TEST_F(MixerTest, SilentOrMissingClipsPlayNothing) {
  source->PlayOneShot(Clip("empty", 0));
  source->PlayOneShot(nullptr);
  source->clip = nullptr;
  source->Play();
  EXPECT_EQ(device->Sounding(), 0);
  // Such clips are turned away before any upload, so not even an empty buffer is made.
  EXPECT_EQ(device->buffersCreated, 0);
}
