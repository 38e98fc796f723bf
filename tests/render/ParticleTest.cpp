/*
 * Checks particle systems by advancing engine time and counting particles, without drawing. The
 * tests start from one small setup with a burst of 8, a limit of 20 and a lifetime of half a
 * second, and change only what they need.
 */
#include "RenderFixture.h"

#include "platform/engine/Random.h"
#include "platform/render/ParticleSystem.h"

using namespace pm;

namespace {
ParticleSystem* MakeSystem(Engine& e) {
  Node* n = e.activeScene().CreateNode("Fx");
  // Away from the origin, so that a world position which ignored the node would be noticed.
  n->SetLocalPosition({1, 2, 3});
  auto* ps = n->AddComponent<ParticleSystem>();
  ps->lifetime = 0.5f;
  ps->burst = 8;
  ps->maxParticles = 20;
  return ps;
}
}  // namespace

TEST_F(RenderTest, EmitAddsParticlesUpToTheLimit) {
  ParticleSystem* ps = MakeSystem(engine);
  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 5);
  // No time has passed yet, so the particles still sit at the node.
  for (auto& p : ps->particles()) EXPECT_NEAR(glm::length(ps->WorldPosition(p) - Vector3(1, 2, 3)), 0.0f, 1e-4f);
  ps->Emit(100);
  // 5 + 100 is cut to the limit of 20.
  EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(RenderTest, ABurstPlaysOutAndEnds) {
  ParticleSystem* ps = MakeSystem(engine);
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 8);
  EXPECT_TRUE(ps->IsAlive());
  engine.Advance(0.25);
  EXPECT_EQ(ps->particleCount(), 8);
  for (auto& p : ps->particles()) EXPECT_GT(glm::length(ps->WorldPosition(p) - Vector3(1, 2, 3)), 0.1f);
  engine.Advance(1.5);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(RenderTest, ALoopEmitsUntilStopped) {
  ParticleSystem* ps = MakeSystem(engine);
  ps->loop = true;
  ps->burst = 0;
  // At 20 a second, each living 0.5 seconds, about 10 are alive at once, so more than 5 is a loose
  // bound.
  ps->rate = 20;
  ps->maxParticles = 1000;
  ps->Play();
  engine.Advance(3.0);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 5);
  // A plain Stop() ends emission and lets living particles age out; Stop(true) below removes them
  // at once.
  ps->Stop();
  engine.Advance(1.0);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  engine.Advance(0.5);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderTest, ParticlesFadeAndGrowOverTheirLife) {
  ParticleSystem* ps = MakeSystem(engine);
  ps->size = 1;
  ps->endSize = 3;
  ps->color = {1, 1, 1, 1};
  ps->endColor = {1, 1, 1, 0};
  ps->Emit(1);
  // A copy, so setting its age leaves the system alone. At half its life, size 1 to 3 gives 2 and
  // alpha 1 to 0 gives 0.5.
  ParticleSystem::Particle p = ps->particles()[0];
  p.age = p.lifetime * 0.5f;
  EXPECT_NEAR(ps->SizeOf(p), 2.0f, 1e-5f);
  EXPECT_NEAR(ps->ColorOf(p).w, 0.5f, 1e-5f);
}

TEST_F(RenderTest, EffectsDoNotDrawFromTheGamesRandomSequence) {
  Random::InitState(7);
  float first = Random::value();
  Random::InitState(7);
  ParticleSystem* ps = MakeSystem(engine);
  ps->Play();
  engine.Advance(0.3);
  // Had the effect taken even one number from the shared sequence, this would be a later value
  // than `first`.
  EXPECT_EQ(Random::value(), first);
}

// Particles are only seen: where nothing is drawn none are made, and a
// system still plays for as long as it would.
TEST_F(RenderTest, WhereNothingIsDrawnNoParticleIsMade) {
  engine.SetDrawing(false);
  ParticleSystem* ps = MakeSystem(engine);
  ps->duration = 1.0f;
  ps->rate = 20;
  ps->Play();
  ps->Emit(5);
  engine.Advance(0.5);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
  // Now at 1.1 seconds, past the duration of 1, so the system ends on time though it never held a
  // particle.
  engine.Advance(0.6);
  EXPECT_FALSE(ps->isPlaying());
}
