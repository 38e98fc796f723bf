/*
 * Checks tweens by running an engine frame by frame and comparing node transforms, captured floats
 * and callback counts with values worked out by hand. The fixture holds an engine and one node for
 * each test, and its frame helper advances both the clock and the running tweens, so times are
 * written as frame counts, 60 to a second. The curve tests call the easing functions directly and
 * need no engine. Their formula table also serves a test that drives real tweens. Cases that share
 * a loop finish or kill their tweens before the next pass.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <iterator>

#include "Frames.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Tween.h"

using namespace pm;

namespace {

struct TweenTest : ::testing::Test {
  // Declared before node, whose initialiser creates it in this engine's active scene. Members are
  // built in declaration order, so swapping them would use an engine not yet constructed.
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
  // The move runs from 2 to 10, a distance of 8. OutQuad at 0.5 gives 0.75, so z is near 2 + 6 =
  // 8, where a linear ease would give 6.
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
      {Ease::Linear, 0.25f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutQuart, 0.5f, 0.9375f}, {Ease::InOutCirc, 0.5f, 0.5f},        {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutBack, 1.0f, 1.0f},     {Ease::InOutCirc, 0.25f, 0.0669873f},
  };
  for (const auto& c : cases) EXPECT_NEAR(EaseEval(c.e, c.t), c.expect, 1e-4) << EaseName(c.e) << " at " << c.t;
  // Back easings overshoot: below 0 early, above 1 late.
  EXPECT_LT(EaseEval(Ease::InOutBack, 0.1f), 0.0f);
  EXPECT_GT(EaseEval(Ease::OutBack, 0.8f), 1.0f);
  for (Ease e :
       {Ease::OutQuad, Ease::Linear, Ease::InCubic, Ease::OutQuart, Ease::InOutBack, Ease::OutBack, Ease::InOutCirc}) {
    EXPECT_NEAR(EaseEval(e, 0.0f), 0.0f, 1e-5) << EaseName(e);
    EXPECT_NEAR(EaseEval(e, 1.0f), 1.0f, 1e-5) << EaseName(e);
  }
}

TEST_F(TweenTest, JumpArcsPeakAtTheMiddleOfEachJump) {
  node->SetPosition({0, 1, 0});
  // Two jumps of height 2 over 1.2 s take 72 frames, 36 each. Frame 18 is the top of the first: x
  // is 4 * 18 / 72 = 1 and y is 1 + 2 = 3.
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
  // The timeline built here: scale and joined move from 0 to 0.5 s, a gap to 1.0 s, the callback
  // at 1.0 s (frame 60), then the second scale to 1.5 s (frame 90). Append continues at the end so
  // far, while Join shares the start of the tween appended before it.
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

  // This move starts from wherever the killed one left the node. Kill(true) then puts the node on
  // its target and fires OnComplete once.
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
  // 90 frames are more than the 60 the move needed, so a tween that outlived its node would have
  // completed by now.
  Frames(90);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, ValueTweensLoopsAndYoyo) {
  std::vector<float> seen;
  float v = 0;
  // To reads its starting value through the getter and writes through the setter. Each loop lasts
  // 30 frames: out to 4 by frame 30, back to 0 by frame 60.
  DOTween::To(
      node, [&] { return v; }, [&](float x) { v = x; }, 4.0f, 0.5f)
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
  // The second tween is created from inside the first one's completion callback, at about frame 6.
  // It needs 6 frames more, so 30 leave ample room.
  DOMove(node, {1, 0, 0}, 0.1f).OnComplete([&] { DOMove(node, {1, 5, 0}, 0.1f).SetEase(Ease::Linear); });
  Frames(30);
  EXPECT_FLOAT_EQ(node->position().y, 5.0f);
}

namespace {
// The easing curves as their textbook formulas, written apart from Ease.h.
constexpr float kC1 = 1.70158f, kC2 = kC1 * 1.525f, kC3 = kC1 + 1.0f;
// With kC3 = kC1 + 1 the curve still ends at Back(1) = kC3 - kC1 = 1. The subtracted square term
// is what takes it below 0 early on.
float Back(float t) { return kC3 * t * t * t - kC1 * t * t; }
struct Formula {
  Ease ease;
  float (*f)(float);
};
// Row order matters: the test below requires each row's index to equal the numeric value of its
// ease, so a new ease goes in at its enumeration position.
const Formula kFormulas[] = {
    {Ease::OutQuad, [](float t) { return 1 - (1 - t) * (1 - t); }},
    {Ease::Linear, [](float t) { return t; }},
    {Ease::InQuad, [](float t) { return t * t; }},
    {Ease::InOutQuad, [](float t) { return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2; }},
    {Ease::InCubic, [](float t) { return t * t * t; }},
    {Ease::OutCubic, [](float t) { return 1 - std::pow(1 - t, 3.0f); }},
    {Ease::OutQuart, [](float t) { return 1 - std::pow(1 - t, 4.0f); }},
    {Ease::InOutSine, [](float t) { return -(std::cos(3.14159265358979f * t) - 1) / 2; }},
    {Ease::InBack, Back},
    {Ease::OutBack, [](float t) { return 1 - Back(1 - t); }},
    {Ease::InOutBack,
     [](float t) {
       // The two halves meet at t = 0.5: the lower one tends to (kC2 + 1 - kC2) / 2 = 0.5 and the
       // upper one gives (-1 + 2) / 2 = 0.5.
       return t < 0.5f ? std::pow(2 * t, 2.0f) * ((kC2 + 1) * 2 * t - kC2) / 2
                       : (std::pow(2 * t - 2, 2.0f) * ((kC2 + 1) * (t * 2 - 2) + kC2) + 2) / 2;
     }},
    {Ease::InOutCirc,
     [](float t) {
       return t < 0.5f ? (1 - std::sqrt(1 - std::pow(2 * t, 2.0f))) / 2
                       : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
     }},
};
}  // namespace

TEST(EaseTest, EveryEaseFollowsItsFormulaAndName) {
  constexpr int kEases = 12;
  // An ASSERT, because the loop indexes kFormulas up to kEases and must not run past the table.
  ASSERT_EQ(std::size(kFormulas), static_cast<size_t>(kEases));
  for (int i = 0; i < kEases; ++i) {
    const Formula& f = kFormulas[i];
    ASSERT_EQ(static_cast<int>(f.ease), i) << "the table follows the enumeration";
    for (float t : {0.0f, 0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f, 1.0f})
      EXPECT_NEAR(EaseEval(f.ease, t), f.f(t), 2e-5) << EaseName(f.ease) << " at " << t;
    Ease back;
    // The name of each ease must lead back to the same ease. An unknown name is reported by
    // returning false, as the last check shows.
    ASSERT_TRUE(EaseFromName(EaseName(f.ease), back));
    EXPECT_EQ(back, f.ease);
  }
  Ease none;
  EXPECT_FALSE(EaseFromName("Bounce", none));
}

TEST_F(TweenTest, EveryEaseDrivesATweenAlongItsCurve) {
  for (const Formula& f : kFormulas) {
    float v = -1;
    DOTween::Value(node, 0, 10, 1.0f, [&](float x) { v = x; }).SetEase(f.ease);
    // 15 frames of a 1 s tween put t at 0.25, and 45 more finish it, so nothing still writes to v
    // when the next pass starts.
    Frames(15);
    EXPECT_NEAR(v, 10 * f.f(0.25f), 1e-3) << EaseName(f.ease);
    Frames(45);
    EXPECT_FLOAT_EQ(v, 10.0f) << EaseName(f.ease);
  }
}

// Time scale, the unscaled clock and the cap on one frame's delta, for scaled
// and unscaled tweens alike.
TEST_F(TweenTest, ClocksScaleAndCapTheirTweens) {
  struct Case {
    const char* what;
    float timeScale;
    float frame;  // one frame of this many seconds
    int frames;
    float scaled, unscaled;  // values reached by a 0..1 linear tween over 1 s
  };
  const Case cases[] = {
      {"normal time", 1.0f, kFrame, 30, 0.5f, 0.5f},
      {"half speed", 0.5f, kFrame, 30, 0.25f, 0.5f},
      {"paused game", 0.0f, kFrame, 30, 0.0f, 0.5f},
      {"a 2 s hitch counts as the 1/3 s cap", 1.0f, 2.0f, 1, 1.0f / 3.0f, 1.0f / 3.0f},
      {"a hitch at half speed", 0.5f, 2.0f, 1, 1.0f / 6.0f, 1.0f / 3.0f},
  };
  // The last row fixes the order of steps: 2 s is first capped to 1/3 s and then halved to 1/6 s.
  // Scaling first would give 1 s, capped to 1/3 s, and the scaled value would be wrong.
  for (const auto& c : cases) {
    Time::SetTimeScale(c.timeScale);
    float scaled = -1, unscaled = -1;
    Tween a = DOTween::Value(node, 0, 1, 1.0f, [&](float x) { scaled = x; }).SetEase(Ease::Linear);
    Tween b = DOTween::Value(node, 0, 1, 1.0f, [&](float x) { unscaled = x; }).SetEase(Ease::Linear).SetUpdate(true);
    for (int i = 0; i < c.frames; ++i) engine.Frame(c.frame);
    EXPECT_NEAR(scaled, c.scaled, 1e-4) << c.what;
    EXPECT_NEAR(unscaled, c.unscaled, 1e-4) << c.what;
    // Neither tween has finished, and both write to locals of this pass, so they are stopped
    // before those go out of scope.
    a.Kill();
    b.Kill();
  }
  // The scale is set through a static call, not on the fixture, so it is put back for whatever
  // runs next.
  Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, InsertPlacesTweensAndCallbacksOnTheTimeline) {
  Node* other = engine.activeScene().CreateNode("O");
  std::vector<int64_t> calls;
  Tween seq = DOTween::Sequence();
  seq.Insert(0.5f, DOLocalMove(node, {10, 0, 0}, 0.5f).SetEase(Ease::Linear));
  seq.Insert(0.0f, DOScale(other, 3.0f, 0.25f).SetEase(Ease::Linear));
  seq.InsertCallback(0.25f, [&] { calls.push_back(engine.time().frameCount); });
  seq.InsertCallback(0.75f, [&] { calls.push_back(engine.time().frameCount); });
  // The length is the latest end, 0.5 + 0.5 = 1.0 s, not the sum of the parts.
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
  Frames(15);
  EXPECT_FLOAT_EQ(other->localScale().x, 3.0f);
  EXPECT_FLOAT_EQ(node->localPosition().x, 0.0f);  // not its turn yet
  EXPECT_EQ(calls, (std::vector<int64_t>{15}));
  Frames(30);
  // Frame 45 is 0.75 s, half-way through the move that fills 0.5 to 1.0 s. The second callback
  // falls on this same frame.
  EXPECT_NEAR(node->localPosition().x, 5.0f, 1e-3);
  EXPECT_EQ(calls, (std::vector<int64_t>{15, 45}));
  Frames(15);
  EXPECT_FLOAT_EQ(node->localPosition().x, 10.0f);
  EXPECT_FALSE(seq.IsActive());
  Frames(30);
  EXPECT_EQ(calls.size(), 2u);  // each callback once
}

TEST_F(TweenTest, LoopsRestartYoyoAndRunForeverUntilKilled) {
  struct Case {
    const char* what;
    int loops;
    LoopType type;
    std::vector<std::pair<int, float>> at;  // frame count from the start -> value of a 0..1 linear tween over 0.5 s
    bool activeAfter;                       // still running after the last point
  };
  // A loop lasts 30 frames. Frame 606 is 6 frames into a fresh loop, so 0.2; frame 39 is 9 frames
  // into a yoyo's way back, so 1 - 0.3 = 0.7. No restart point lies on an inner loop boundary,
  // where the value could be either 0 or 1.
  const Case cases[] = {
      {"three restarts", 3, LoopType::Restart, {{15, 0.5f}, {45, 0.5f}, {75, 0.5f}, {90, 1.0f}}, false},
      {"two yoyo halves", 2, LoopType::Yoyo, {{15, 0.5f}, {30, 1.0f}, {45, 0.5f}, {60, 0.0f}}, false},
      {"endless restart", -1, LoopType::Restart, {{15, 0.5f}, {606, 0.2f}}, true},
      {"endless yoyo", -1, LoopType::Yoyo, {{9, 0.3f}, {39, 0.7f}, {609, 0.3f}}, true},
  };
  for (const auto& c : cases) {
    float v = -1;
    int completes = 0;
    Tween t = DOTween::Value(node, 0, 1, 0.5f, [&](float x) { v = x; })
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.type)
                  .OnComplete([&] { ++completes; });
    int done = 0;
    for (auto [frame, value] : c.at) {
      Frames(frame - done);
      done = frame;
      EXPECT_NEAR(v, value, 1e-3) << c.what << " at frame " << frame;
    }
    EXPECT_EQ(t.IsActive(), c.activeAfter) << c.what;
    EXPECT_EQ(completes, c.activeAfter ? 0 : 1) << c.what;
    // For the cases that have already ended the handle is stale, and the call must not raise
    // completes to 2.
    t.Complete();  // an endless tween completes at the end of a loop
    EXPECT_FALSE(t.IsActive()) << c.what;
    EXPECT_EQ(completes, 1) << c.what;
  }
}

TEST_F(TweenTest, OnUpdateSeesEachStepsValueUntilTheEnd) {
  std::vector<float> seen;
  float v = 0;
  Tween t = DOTween::Value(node, 0, 3, 0.05f, [&](float x) { v = x; }).SetEase(Ease::Linear);
  t.OnUpdate([&] { seen.push_back(v); });
  Frames(6);
  ASSERT_EQ(seen.size(), 3u);  // three steps, the last at the end
  EXPECT_NEAR(seen[0], 1.0f, 1e-3);
  EXPECT_NEAR(seen[1], 2.0f, 1e-3);
  EXPECT_FLOAT_EQ(seen[2], 3.0f);
  // A move's update callback sees the node already placed; a sequence has one too.
  std::vector<float> xs;
  int seqUpdates = 0;
  Tween move = DOMove(node, {6, 0, 0}, 0.1f).SetEase(Ease::Linear).OnUpdate([&] { xs.push_back(node->position().x); });
  DOTween::Sequence().Append(DOScale(node, 2.0f, 0.05f)).OnUpdate([&] { ++seqUpdates; });
  Frames(10);
  ASSERT_EQ(xs.size(), 6u);
  EXPECT_NEAR(xs[2], 3.0f, 1e-3);
  EXPECT_EQ(seqUpdates, 3);
  EXPECT_FALSE(move.IsActive());
}

// A running move takes the short step each frame; what is changed on it
// while it runs still counts: a delay set late holds it where it is until
// the delay passes, an update callback set late is called, and a move on
// unscaled time goes on while the game is paused.
TEST_F(TweenTest, ChangesToARunningMoveTakeEffect) {
  struct Case {
    const char* what;
    std::function<void(Tween&)> change;  // after 15 frames of a 1 s linear move from 0 to 6
    float timeScale;
    float xAfter30;  // 15 frames later
    int updates;     // update callbacks heard meanwhile
  };
  int updates = 0;
  const Case cases[] = {
      {"nothing changed", [](Tween&) {}, 1.0f, 3.0f, 0},
      {"a delay of 1 s set late", [](Tween& t) { t.SetDelay(1.0f); }, 1.0f, 1.5f, 0},
      {"an update callback set late", [&](Tween& t) { t.OnUpdate([&] { ++updates; }); }, 1.0f, 3.0f, 15},
      {"the game paused, the move on unscaled time", [](Tween& t) { t.SetUpdate(true); }, 0.0f, 3.0f, 0},
  };
  for (const auto& c : cases) {
    node->SetPosition({0, 0, 0});
    updates = 0;
    Tween t = DOMove(node, {6, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(15);
    // This ASSERT can leave the test, but it comes while the time scale is still 1, so a failure
    // here does not carry a paused clock into other tests.
    ASSERT_NEAR(node->position().x, 1.5f, 1e-3) << c.what;
    c.change(t);
    Time::SetTimeScale(c.timeScale);
    Frames(15);
    Time::SetTimeScale(1.0f);
    // Frame 30 would put x at 3. With the late delay it stays at the 1.5 reached at frame 15,
    // because the delay's 60 frames outlast the 15 run here.
    EXPECT_NEAR(node->position().x, c.xAfter30, 1e-3) << c.what;
    EXPECT_EQ(updates, c.updates) << c.what;
    t.Kill();
  }
}

TEST_F(TweenTest, RotationsTurnTheShortWayInWorldAndLocalSpace) {
  struct Case {
    const char* what;
    std::function<Tween(Node*)> start;
    float yawAtHalf, yawAtEnd;  // world yaw in degrees
  };
  const Case cases[] = {
      {"world rotate",
       [](Node* n) {
         return DORotate(n, {0, 90, 0}, 1.0f);
       },
       45.0f, 90.0f},
      {"local rotate under a turned parent",
       [](Node* n) {
         return DOLocalRotate(n, {0, 90, 0}, 1.0f);
       },
       75.0f, 120.0f},
      {"quaternion",
       [](Node* n) {
         return DORotateQuaternion(n, Quat::Euler({0, -60, 0}), 1.0f);
       },
       -30.0f, -60.0f},
  };
  Node* parent = engine.activeScene().CreateNode("Turned");
  parent->SetLocalEuler({0, 30, 0});
  for (const auto& c : cases) {
    // The word "parent" in the label decides where the node goes, so rewording a label can change
    // its case.
    Node* n = std::string(c.what).find("parent") != std::string::npos ? parent->CreateChild("C")
                                                                      : engine.activeScene().CreateNode("R");
    // The child starts at the parent's world yaw of 30, which makes its local yaw 0. Turning to
    // local 90 then reads 30 + 45 = 75 in the world at half time and 120 at the end.
    n->SetRotation(Quat::Euler({0, n->parent() ? 30.0f : 0.0f, 0}));
    c.start(n).SetEase(Ease::Linear);
    Frames(30);
    // Angles are read back from 0 to 360, so the expected -30 becomes 330.
    EXPECT_NEAR(n->eulerAngles().y, std::fmod(c.yawAtHalf + 360.0f, 360.0f), 0.05f) << c.what;
    Frames(30);
    EXPECT_NEAR(n->eulerAngles().y, std::fmod(c.yawAtEnd + 360.0f, 360.0f), 0.05f) << c.what;
  }
}

TEST_F(TweenTest, WorldMovesOfChildrenAndNodesReparentedMidway) {
  Node* parent = engine.activeScene().CreateNode("P");
  parent->SetPosition({100, 0, 0});
  // Offset and scale keep world and local values apart: at half time the child is at world 105,
  // which is local (105 - 100) / 2 = 2.5.
  parent->SetLocalScale(Vector3(2.0f));
  Node* child = parent->CreateChild("C");
  DOMove(child, {110, 0, 0}, 1.0f).SetEase(Ease::Linear);
  DOMove(node, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(child->position().x, 105.0f, 1e-3);
  EXPECT_NEAR(child->localPosition().x, 2.5f, 1e-3);
  node->SetParent(parent);  // the rest of the way is still in world space
  Frames(15);
  // 45 of 60 frames give 7.5. Written as a local value under the scale of 2 it would show as 15.
  EXPECT_NEAR(node->position().z, 7.5f, 1e-3);
  Frames(15);
  EXPECT_NEAR(node->position().z, 10.0f, 1e-3);
  EXPECT_NEAR(child->position().x, 110.0f, 1e-3);
}
