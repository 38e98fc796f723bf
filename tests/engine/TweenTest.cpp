#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Tween.h"

using namespace pm;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

struct TweenTest : ::testing::Test {
  Engine engine;
  Node* node = engine.activeScene().CreateNode("T");
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
};
}  // namespace

TEST_F(TweenTest, MoveReachesTargetExactlyAtItsDuration) {
  int completes = 0;
  DOMove(node, {6, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
  Frames(30);
  EXPECT_NEAR(node->position().x, 3.0f, 1e-3);
  Frames(29);
  EXPECT_LT(node->position().x, 6.0f);
  EXPECT_EQ(completes, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(node->position().x, 6.0f);
  EXPECT_EQ(completes, 1);
  Frames(10);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndStartIsTakenWhenTheTweenStarts) {
  node->SetPosition({0, 0, 0});
  Tween t = DOLocalMove(node, {0, 0, 10}, 1.0f).SetDelay(0.5f);
  node->SetPosition({0, 0, 2});  // moved before the delay ends: the tween starts from here
  Frames(30);
  EXPECT_NEAR(node->localPosition().z, 2.0f, 1e-4);
  Frames(30);  // half-way through the move
  EXPECT_NEAR(node->localPosition().z, 2.0f + 8.0f * 0.75f, 0.02f);
  Frames(30);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FLOAT_EQ(node->localPosition().z, 10.0f);
}

TEST(EaseTest, CurvesHitTheirKnownValues) {
  struct Case {
    Ease e;
    float t, expect;
  };
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},   {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutQuart, 0.5f, 0.9375f},  {Ease::InOutCirc, 0.5f, 0.5f},  {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutBack, 1.0f, 1.0f},      {Ease::InOutCirc, 0.25f, 0.0669873f},
  };
  for (const auto& c : cases) EXPECT_NEAR(EaseEval(c.e, c.t), c.expect, 1e-4) << EaseName(c.e) << " at " << c.t;
  // Back easings overshoot: below 0 early, above 1 late.
  EXPECT_LT(EaseEval(Ease::InOutBack, 0.1f), 0.0f);
  EXPECT_GT(EaseEval(Ease::OutBack, 0.8f), 1.0f);
  for (Ease e : {Ease::OutQuad, Ease::Linear, Ease::InCubic, Ease::OutQuart, Ease::InOutBack, Ease::OutBack,
                 Ease::InOutCirc}) {
    EXPECT_NEAR(EaseEval(e, 0.0f), 0.0f, 1e-5) << EaseName(e);
    EXPECT_NEAR(EaseEval(e, 1.0f), 1.0f, 1e-5) << EaseName(e);
  }
}

TEST_F(TweenTest, JumpArcsPeakAtTheMiddleOfEachJump) {
  node->SetPosition({0, 1, 0});
  DOJump(node, {4, 1, 0}, 2.0f, 2, 1.2f).SetEase(Ease::Linear);
  Frames(18);  // a quarter: top of the first jump
  EXPECT_NEAR(node->position().x, 1.0f, 0.01f);
  EXPECT_NEAR(node->position().y, 3.0f, 0.01f);
  Frames(18);  // half: between jumps, on the ground line
  EXPECT_NEAR(node->position().y, 1.0f, 0.01f);
  Frames(18);  // top of the second jump
  EXPECT_NEAR(node->position().y, 3.0f, 0.01f);
  Frames(18);
  EXPECT_FLOAT_EQ(node->position().y, 1.0f);
  EXPECT_FLOAT_EQ(node->position().x, 4.0f);
}

TEST_F(TweenTest, SequenceAppendJoinIntervalAndCallback) {
  std::vector<std::string> events;
  Node* other = engine.activeScene().CreateNode("O");
  Tween seq = DOTween::Sequence();
  seq.Append(DOScale(node, 2.0f, 0.5f).SetEase(Ease::Linear));
  seq.Join(DOMove(other, {1, 0, 0}, 0.5f).SetEase(Ease::Linear));
  seq.AppendInterval(0.5f);
  seq.AppendCallback([&] { events.push_back("cb@" + std::to_string(engine.time().frameCount)); });
  seq.Append(DOScale(node, 1.0f, 0.5f).SetEase(Ease::Linear));
  seq.OnComplete([&] { events.push_back("done@" + std::to_string(engine.time().frameCount)); });
  EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
  Frames(15);
  EXPECT_NEAR(node->localScale().x, 1.5f, 1e-3);
  EXPECT_NEAR(other->position().x, 0.5f, 1e-3);  // joined: runs alongside
  Frames(30);
  EXPECT_FLOAT_EQ(node->localScale().x, 2.0f);  // holding through the interval
  EXPECT_TRUE(events.empty());
  Frames(15);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "cb@60");
  Frames(30);
  EXPECT_FLOAT_EQ(node->localScale().x, 1.0f);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1], "done@90");
}

TEST_F(TweenTest, KillStopsWithoutCompletingUnlessAsked) {
  int completes = 0;
  DOMove(node, {10, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
  DOScale(node, 3.0f, 1.0f).OnComplete([&] { ++completes; });
  Frames(10);
  float x = node->position().x;
  EXPECT_EQ(DOTween::Kill(node), 2);
  Frames(30);
  EXPECT_FLOAT_EQ(node->position().x, x);
  EXPECT_EQ(completes, 0);

  Tween t = DOMove(node, {10, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
  Frames(5);
  t.Kill(true);
  EXPECT_FLOAT_EQ(node->position().x, 10.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
  t.SetEase(Ease::Linear).Kill();  // a stale handle is harmless
}

TEST_F(TweenTest, TweensDieWithTheirTarget) {
  int completes = 0;
  DOMove(node, {10, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
  Frames(5);
  Destroy(node);
  Frames(90);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, ValueTweensLoopsAndYoyo) {
  std::vector<float> seen;
  float v = 0;
  DOTween::To(node, [&] { return v; }, [&](float x) { v = x; }, 4.0f, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo);
  Frames(15);
  EXPECT_NEAR(v, 2.0f, 1e-3);
  Frames(15);
  EXPECT_NEAR(v, 4.0f, 1e-3);
  Frames(15);
  EXPECT_NEAR(v, 2.0f, 1e-3);  // on its way back
  Frames(20);
  EXPECT_FLOAT_EQ(v, 0.0f);
  float w = 0;
  DOTween::Value(nullptr, 10, 20, 1.0f, [&](float x) { w = x; }).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(w, 15.0f, 1e-3);
}

TEST_F(TweenTest, CompletionMayStartAnotherTween) {
  DOMove(node, {1, 0, 0}, 0.1f).OnComplete([&] { DOMove(node, {1, 5, 0}, 0.1f).SetEase(Ease::Linear); });
  Frames(30);
  EXPECT_FLOAT_EQ(node->position().y, 5.0f);
}
