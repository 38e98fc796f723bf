/*
 * Delayed actions are scheduled on an engine, which is then stepped by hand so that the tests can
 * tell on which frame each action ran. An action is tied to an owner component and is dropped when
 * that owner or its node goes away or the node turns inactive, while posted work has no owner.
 * Nothing runs between frames, apart from frame delays of zero or less, which run during the call.
 */
#include <gtest/gtest.h>

#include "Frames.h"
#include "core/ExtendFun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"

using namespace pm;

namespace {
struct Owner : Component {};

// Members are initialised in the order declared: the node needs the engine and the owner needs the
// node, so they must not be reordered.
struct SchedulerTest : ::testing::Test {
  Engine engine;
  Node* node = engine.activeScene().CreateNode("Owner");
  Owner* owner = node->AddComponent<Owner>();
};
}  // namespace

TEST_F(SchedulerTest, DelayZeroWaitsForTheNextFrame) {
  int runs = 0;
  // The delay is asked for between two frames, so the first check can show that zero does not mean
  // at once.
  engine.Frame(kFrame);
  ExtendFun::DelayDoSecond(owner, 0.0f, [&] { ++runs; });
  EXPECT_EQ(runs, 0);
  engine.Frame(kFrame);
  EXPECT_EQ(runs, 1);
  engine.Frame(kFrame);
  EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, SecondsDelayRunsOnceTimeHasPassed) {
  int64_t ranAt = -1;
  ExtendFun::DelayDoSecond(owner, 1.0f, [&] { ranAt = engine.time().frameCount; });
  // 59 frames fall short of one second and the 60th reaches it. Recording the frame number catches
  // an action that runs early as well as one that runs late.
  for (int i = 0; i < 59; ++i) engine.Frame(kFrame);
  EXPECT_EQ(ranAt, -1);
  engine.Frame(kFrame);
  EXPECT_EQ(ranAt, 60);
}

TEST_F(SchedulerTest, SameDelaySharesOneWaitObject) {
  // The table is shared beyond this test, so entries left by others would upset the size check.
  ExtendFun::secondDic.clear();
  int runs = 0;
  ExtendFun::DelayDoSecond(owner, 0.25f, [&] { ++runs; });
  const WaitForSeconds* first = ExtendFun::secondDic.at(0.25f).get();
  ExtendFun::DelayDoSecond(owner, 0.25f, [&] { ++runs; });
  EXPECT_EQ(ExtendFun::secondDic.size(), 1u);
  // The same pointer shows that the second call reused the wait object, and the two runs below
  // that sharing it loses neither action.
  EXPECT_EQ(ExtendFun::secondDic.at(0.25f).get(), first);
  engine.Advance(0.3);
  EXPECT_EQ(runs, 2);
}

TEST_F(SchedulerTest, FrameDelays) {
  int runs = 0;
  ExtendFun::DelayDoFrame(owner, 0, [&] { ++runs; });
  EXPECT_EQ(runs, 1);  // during the call
  ExtendFun::DelayDoFrame(owner, -2, [&] { ++runs; });
  EXPECT_EQ(runs, 2);
  int64_t start = engine.time().frameCount;
  int64_t ranAt = -1;
  // A positive delay counts frames from the current one: asked for at frame 0, it runs at frame 3.
  ExtendFun::DelayDoFrame(owner, 3, [&] { ranAt = engine.time().frameCount; });
  for (int i = 0; i < 5; ++i) engine.Frame(kFrame);
  EXPECT_EQ(ranAt, start + 3);
}

TEST_F(SchedulerTest, ActionsAreDroppedWithTheirOwner) {
  // The act is applied either before scheduling, where the action should be refused, or one frame
  // later, where it should be dropped while waiting. Disabling just the component does neither.
  struct Case {
    const char* what;
    std::function<void(Node*, Owner*)> act;
    bool beforeScheduling;  // the owner is already like this when the action is scheduled
    bool runs;
  };
  const Case cases[] = {
      {"destroyed", [](Node* n, Owner*) { Destroy(n); }, false, false},
      {"deactivated", [](Node* n, Owner*) { n->SetActive(false); }, false, false},
      {"deactivated and reactivated",
       [](Node* n, Owner*) {
         n->SetActive(false);
         n->SetActive(true);
       },
       false, false},
      {"parent deactivated", [](Node* n, Owner*) { n->parent()->SetActive(false); }, false, false},
      {"component disabled only", [](Node*, Owner* o) { o->SetEnabled(false); }, false, true},
      {"already inactive", [](Node* n, Owner*) { n->SetActive(false); }, true, false},
      {"already under an inactive parent", [](Node* n, Owner*) { n->parent()->SetActive(false); }, true, false},
      {"already being destroyed", [](Node* n, Owner*) { Destroy(n); }, true, false},
      {"component already destroyed", [](Node*, Owner* o) { Destroy(o); }, true, false},
      {"already disabled (the node runs)", [](Node*, Owner* o) { o->SetEnabled(false); }, true, true},
  };
  LogCapture quiet;
  for (const auto& c : cases) {
    // Each case gets its own parent and node, because some acts switch off the parent or destroy
    // the node.
    Node* parent = engine.activeScene().CreateNode("P");
    Node* n = parent->CreateChild("N");
    Owner* o = n->AddComponent<Owner>();
    bool ran = false;
    if (c.beforeScheduling) c.act(n, o);
    // Both kinds of delay set one flag, so a case expecting false fails if either gets through.
    ExtendFun::DelayDoSecond(o, 0.5f, [&] { ran = true; });
    ExtendFun::DelayDoFrame(o, 2, [&] { ran = true; });
    if (c.beforeScheduling) {
      parent->SetActive(true);  // coming back does not revive a refused routine
      n->SetActive(true);
    }
    // One frame is too short for both the half second and the two frames, so the act below meets
    // actions that are still waiting.
    engine.Frame(kFrame);
    if (!c.beforeScheduling) c.act(n, o);
    engine.Advance(1.0);
    EXPECT_EQ(ran, c.runs) << c.what;
  }
}

TEST_F(SchedulerTest, MissingActionOrOwnerIsLoggedNotRun) {
  ExtendFun::DelayDoSecond(nullptr, 0.1f, [] { FAIL() << "ran without owner"; });
  ExtendFun::DelayDoSecond(owner, 0.1f, nullptr);
  engine.Advance(0.5);
  // Neither call may leave an entry behind in the queue.
  EXPECT_EQ(engine.scheduler().PendingCount(), 0u);
}

TEST_F(SchedulerTest, ActionMaySchedulAnother) {
  std::vector<int64_t> frames;
  ExtendFun::DelayDoSecond(owner, 0.0f, [&] {
    frames.push_back(engine.time().frameCount);
    ExtendFun::DelayDoSecond(owner, 0.0f, [&] { frames.push_back(engine.time().frameCount); });
  });
  for (int i = 0; i < 4; ++i) engine.Frame(kFrame);
  ASSERT_EQ(frames.size(), 2u);
  // An action scheduled while the queue is running waits for the next frame. If it ran in the same
  // one, an action that reschedules itself would never let the frame end.
  EXPECT_EQ(frames[1], frames[0] + 1);
}

// Routines and posted completions share one queue: what fell due first runs
// first, then what was scheduled first; all after the components' Update.
TEST_F(SchedulerTest, DueWorkRunsInTheOrderItFellDue) {
  std::vector<std::string> order;
  struct Updater : Component {
    std::vector<std::string>* order = nullptr;
    void Update() override { order->push_back("update"); }
  };
  engine.Frame(kFrame);
  // The component writes into the test's own list, so its Update can be placed in order with the
  // queued work.
  engine.activeScene().CreateNode("U")->AddComponent<Updater>()->order = &order;
  Scheduler& queue = engine.scheduler();
  queue.AfterSeconds(owner, 0.3f, [&] { order.push_back("routine 0.3"); });
  queue.Post(0.1f, [&] { order.push_back("posted 0.1"); });
  queue.AfterFrames(owner, 1, [&] { order.push_back("frame 1"); });
  queue.AfterSeconds(owner, 0.1f, [&] { order.push_back("routine 0.1"); });
  // A third of a second passes both 0.1 and 0.3. The two actions at 0.1 keep the order they were
  // queued in, and 0.3 follows although it was queued first.
  engine.Frame(1.0f / 3.0f);  // one long frame: everything is due at once
  EXPECT_EQ(order, (std::vector<std::string>{"update", "posted 0.1", "routine 0.1", "routine 0.3", "frame 1"}));
}

TEST_F(SchedulerTest, PostedWorkRunsOnUnscaledTimeAndBelongsToTheEngine) {
  bool posted = false, routine = false;
  engine.scheduler().Post(0.5f, [&] { posted = true; });
  engine.scheduler().AfterSeconds(owner, 0.5f, [&] { routine = true; });
  Time::SetTimeScale(0.0f);  // a paused game still hears from its services
  Destroy(node);             // posted work has no owner to lose
  engine.Advance(0.6);
  EXPECT_TRUE(posted);
  // The routine has lost its owner. The empty queue below shows that it was dropped, not just held
  // back by the stopped time.
  EXPECT_FALSE(routine);
  EXPECT_EQ(engine.scheduler().PendingCount(), 0u);
}
