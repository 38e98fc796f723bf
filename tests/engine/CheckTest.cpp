/*
 * Checks that engine calls made in the wrong way are refused without side effects and logged with
 * advice. The table test runs each misuse on the fixture's engine, then looks at the failure count
 * and the captured log. The count rises with each refusal, but a site logs its message only once
 * until ProcessState::Reset, so the fixture resets that state before each of its tests. The last
 * test covers a request for the current engine when there is none, which ends the process instead.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Frames.h"
#include "platform/engine/Check.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Tween.h"

using namespace pm;

namespace {
// Two empty types, because the naming case needs a pair that differs in nothing but type.
struct Plain : Component {};
struct Other : Component {};

struct CheckTest : ::testing::Test {
  // What has been reported is remembered for the process, not per engine, so a message used up by
  // an earlier test would otherwise be missing here.
  CheckTest() { ProcessState::Reset(); }  // every site reports afresh
  // Declared before the engine so that it is destroyed after it and outlives the engine's
  // teardown.
  LogCapture log;
  Engine engine;
  Scene& scene() { return engine.activeScene(); }
  // A node torn down this frame: still allocated, no longer usable.
  Node* TornDown() {
    Node* n = scene().CreateNode("Gone");
    // Plain Destroy waits for the end of the frame and would leave the node usable here.
    engine.DestroyNow(n);
    return n;
  }
};

// Each misuse is refused, leaves things as they were, and says what to do instead.
TEST_F(CheckTest, MisuseIsRefusedWithWhatToDoInstead) {
  struct Case {
    const char* what;
    std::function<bool(CheckTest&)> misuseRefused;  // does the misuse, true when nothing changed
    const char* advice;
  };
  const Case cases[] = {
      {"parent under its own child",
       [](CheckTest& t) {
         Node* a = t.scene().CreateNode("A");
         Node* b = a->CreateChild("B");
         a->SetParent(b);
         // Both ends of the link are checked: a is still a root and b still its child.
         return a->parent() == nullptr && b->parent() == a;
       },
       "would make a cycle: detach the node first"},
      {"parent in another engine",
       [](CheckTest& t) {
         Node* a = t.scene().CreateNode("A");
         // While it lives, this newer engine is also Engine::Current(); the fixture's engine takes
         // over again when the lambda ends.
         Engine other;
         Node* far = other.activeScene().CreateNode("Far");
         a->SetParent(far);
         return a->parent() == nullptr && far->childCount() == 0;
       },
       "belong to different engines"},
      {"destroyed or kept through another engine",
       [](CheckTest& t) {
         Engine other;
         Node* far = other.activeScene().CreateNode("Far");
         Plain* part = far->AddComponent<Plain>();
         t.engine.Destroy(far);
         t.engine.Destroy(part);
         t.engine.DontDestroyOnLoad(far);
         // The scene is compared because DontDestroyOnLoad would have moved the node to a
         // persistent scene. The result is computed before the other engine goes, so both pointers
         // are still valid.
         return !far->destroyPending() && !part->destroyPending() && far->scene() == &other.activeScene();
       },
       "belongs to another engine"},
      {"component on a destroyed node", [](CheckTest& t) { return t.TornDown()->AddComponent<Plain>() == nullptr; },
       "is already destroyed"},
      {"child of a destroyed node", [](CheckTest& t) { return t.TornDown()->CreateChild("C") == nullptr; },
       "is already destroyed"},
      {"insert into a plain tween",
       [](CheckTest& t) {
         Node* a = t.scene().CreateNode("A");
         Tween move = DOMove(a, {1, 0, 0}, 1.0f);
         Tween scale = DOScale(a, 2.0f, 1.0f);
         move.Insert(0.5f, scale);
         // An accepted insert would have stretched the move to 0.5 + 1.0 = 1.5 seconds.
         return move.Duration() == 1.0f && t.engine.tweens().ActiveCount() == 2;  // the scale still runs alone
       },
       "is not a sequence: make one with DOTween::Sequence()"},
      {"append a finished tween",
       [](CheckTest& t) {
         Tween done = DOMove(t.scene().CreateNode("A"), {1, 0, 0}, 0.1f);
         done.Kill();
         Tween seq = DOTween::Sequence().Append(done);
         // An empty sequence lasts 0 seconds, so a duration of 0 shows that nothing was added;
         // several cases below rely on this.
         return seq.Duration() == 0.0f;
       },
       "has completed or been killed"},
      {"one tween in two sequences",
       [](CheckTest& t) {
         Tween move = DOMove(t.scene().CreateNode("A"), {1, 0, 0}, 1.0f);
         // The sequence keeps its claim on the tween although its handle is dropped at once.
         DOTween::Sequence().Append(move);
         Tween second = DOTween::Sequence().Append(move);
         return second.Duration() == 0.0f;
       },
       "already in a sequence: make a new one"},
      {"an endless tween in a sequence",
       [](CheckTest& t) {
         // A loop count of -1 means no end, which leaves a sequence no length to add.
         Tween spin = DOMove(t.scene().CreateNode("A"), {1, 0, 0}, 1.0f).SetLoops(-1);
         return DOTween::Sequence().Append(spin).Duration() == 0.0f;
       },
       "loops forever and a sequence must end"},
      {"loops changed inside a sequence",
       [](CheckTest& t) {
         Tween move = DOMove(t.scene().CreateNode("A"), {1, 0, 0}, 1.0f);
         Tween seq = DOTween::Sequence().Append(move);
         move.SetLoops(3);
         // Three loops would take 3 seconds, but the sequence has already counted the move as 1.
         return seq.Duration() == 1.0f;
       },
       "set the loops before inserting it"},
      {"a started tween placed in a sequence",
       [](CheckTest& t) {
         Tween move = DOMove(t.scene().CreateNode("A"), {1, 0, 0}, 1.0f);
         // One frame is enough to start the move; without it the append would be accepted, as in
         // the cases above.
         t.engine.Frame(kFrame);
         return DOTween::Sequence().Append(move).Duration() == 0.0f;
       },
       "has already started playing"},
      {"a move without a target",
       [](CheckTest&) {
         return !DOMove(nullptr, {1, 0, 0}, 1.0f).IsActive();
       },
       "needs a target node"},
      {"a tween on a destroyed node", [](CheckTest& t) { return !DOScale(t.TornDown(), 2.0f, 1.0f).IsActive(); },
       "tween a live node"},
      {"a routine on an inactive owner",
       [](CheckTest& t) {
         Node* n = t.scene().CreateNode("Off");
         n->SetActive(false);
         bool ran = false;
         // Adding the component to an inactive node is allowed; only scheduling on it is refused.
         bool taken = t.engine.scheduler().AfterSeconds(n->AddComponent<Plain>(), 0.0f, [&ran] { ran = true; });
         // A delay of 0 would fall due well within 0.1 seconds, so a routine accepted by mistake
         // would have run by now.
         t.engine.Advance(0.1);
         return !taken && !ran && t.engine.scheduler().PendingCount() == 0;
       },
       "schedule on an active component"},
      {"a routine without an owner", [](CheckTest& t) { return !t.engine.scheduler().AfterFrames(nullptr, 2, [] {}); },
       "a routine needs an owner"},
      {"a scene loaded at once inside a frame",
       [](CheckTest& t) {
         t.engine.scenes().Register("Other", [](Scene&) {});
         // Starts as true so that the case also fails if the posted callback never runs.
         bool loaded = true;
         // Post holds the call back until Frame runs it, which is what places the load inside a
         // frame.
         t.engine.scheduler().Post(0.0f, [&] { loaded = t.engine.scenes().LoadSceneNow("Other"); });
         t.engine.Frame(kFrame);
         return !loaded && t.engine.scenes().loadCount() == 0;
       },
       "use LoadScene, which switches at the end of the frame"},
      {"a frame inside a frame",
       [](CheckTest& t) {
         // The outer frame brings the count to this value and a nested one would add another. The
         // -1 remains, and fails the case, if the callback never runs.
         int64_t inner = -1, frame = t.engine.time().frameCount + 1;
         t.engine.scheduler().Post(0.0f, [&] {
           t.engine.Frame(kFrame);
           inner = t.engine.time().frameCount;
         });
         t.engine.Frame(kFrame);
         return inner == frame;  // the nested frame did not run
       },
       "let the running frame finish"},
      {"one name for two component types",
       [](CheckTest&) {
         ComponentRegistry::Register<Plain>("CheckTestPlain");
         ComponentRegistry::Register<Other>("CheckTestPlain");
         Plain plain;
         Other other;
         // The first type keeps the name, and the refused one still answers with the general
         // "Component".
         return std::string(plain.TypeName()) == "CheckTestPlain" && std::string(other.TypeName()) == "Component";
       },
       "already names another component type"},
  };
  for (const auto& c : cases) {
    // Clearing keeps an earlier case's advice from satisfying this one. Sites are not reset
    // between cases, so a new case must reach one that has not reported yet, or it finds no
    // message.
    log.Clear();
    int before = Check::failures();
    EXPECT_TRUE(c.misuseRefused(*this)) << c.what;
    // Greater than, not one more, since a case may be refused several times: the one with another
    // engine makes three bad calls.
    EXPECT_GT(Check::failures(), before) << c.what;
    EXPECT_TRUE(log.Contains(c.advice, LogLevel::Error)) << c.what;
    EXPECT_TRUE(log.Contains("(refused at src/platform/engine/", LogLevel::Error)) << c.what;
  }
}

TEST_F(CheckTest, EachSiteReportsOnceUntilTheProcessStateResets) {
  Node* a = scene().CreateNode("A");
  Node* b = a->CreateChild("B");
  // Counts over the entire log, which is not cleared in this test, so the totals add up.
  auto cycles = [&] {
    size_t n = 0;
    for (const auto& l : log.lines()) n += l.text.find("would make a cycle") != std::string::npos ? 1 : 0;
    return n;
  };
  int before = Check::failures();
  a->SetParent(b);
  a->SetParent(b);
  EXPECT_EQ(cycles(), 1u);
  EXPECT_EQ(Check::failures(), before + 2);  // refused both times
  // Lets the site speak again but leaves the captured lines, so the third refusal brings the total
  // from 1 to 2.
  ProcessState::Reset();
  a->SetParent(b);
  EXPECT_EQ(cycles(), 2u);
}

// Uses TEST without the fixture, whose engine would be the current one and keep Get from failing.
TEST(CheckDeathTest, EngineGetWithoutAnEngineSaysSoAndStops) {
  ASSERT_EQ(Engine::Current(), nullptr);
  // The statement runs in a child process, so its end does not stop the other tests; the text is
  // matched against what the child writes to stderr.
  EXPECT_DEATH(Engine::Get(), "there is no engine: make a pm::Engine first");
  // The static time readings need a current engine as well and stop in the same way.
  EXPECT_DEATH(Time::deltaTime(), "there is no engine");
}

}  // namespace
