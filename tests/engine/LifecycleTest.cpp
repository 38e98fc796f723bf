#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "Frames.h"
#include "Probe.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

using namespace pm;

namespace {

struct LifecycleTest : ::testing::Test {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  Engine engine;
  Scene& scene() { return engine.activeScene(); }
};
}  // namespace

TEST_F(LifecycleTest, CallbacksRunInEngineOrder) {
  Node* n = scene().CreateNode("A");
  n->AddComponent<Probe>(&log, "a");
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  log.clear();
  // 0.02 s frame: exactly one fixed step.
  engine.Frame(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulator) {
  Node* n = scene().CreateNode("A");
  auto* p = n->AddComponent<Probe>(&log, "a");
  p->logSteps = false;
  int steps = 0;
  struct Counter : Component {
    int* n;
    explicit Counter(int* c) : n(c) {}
    void FixedUpdate() override { ++*n; }
  };
  n->AddComponent<Counter>(&steps);
  for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
  EXPECT_EQ(steps, 50);  // one second of 0.02 s steps
}

TEST_F(LifecycleTest, InactiveNodesGetNoCallbacksUntilActivated) {
  Node* parent = scene().CreateNode("P");
  parent->SetActive(false);
  Node* child = parent->CreateChild("C");
  auto* probe = child->AddComponent<Probe>(&log, "c");
  engine.Frame(kFrame);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
  log.clear();
  probe->logSteps = false;
  engine.Frame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"c:Start"}));
  log.clear();
  parent->SetActive(false);
  parent->SetActive(true);
  // Awake and Start never repeat.
  engine.Frame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "c:OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotRun) {
  struct Counter : Component {
    int updates = 0, awakes = 0;
    void Awake() override { ++awakes; }
    void Update() override { ++updates; }
  };
  Node* n = scene().CreateNode("N");
  n->SetActive(false);
  auto* c = n->AddComponent<Counter>();
  c->SetEnabled(false);
  n->SetActive(true);
  engine.Frame(kFrame);
  EXPECT_EQ(c->awakes, 1);
  EXPECT_EQ(c->updates, 0);
  c->SetEnabled(true);
  engine.Frame(kFrame);
  EXPECT_EQ(c->updates, 1);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrame) {
  Node* a = scene().CreateNode("A");
  Node* b = scene().CreateNode("B");
  auto* pa = a->AddComponent<Probe>(&log, "a");
  auto* pb = b->AddComponent<Probe>(&log, "b");
  pb->logSteps = false;
  engine.Frame(kFrame);
  Handle<Node> hb = b->handle();
  Handle<Probe> hp = Handle<Probe>::From(pb);
  log.clear();
  pa->logSteps = false;
  // a destroys b during iteration; b must not update afterwards, and survives until frame end.
  pa->onUpdate = [&] {
    Destroy(hb.get());
    EXPECT_TRUE(hb);
    pa->onUpdate = nullptr;
  };
  pb->logSteps = true;
  engine.Frame(kFrame);
  EXPECT_FALSE(hb);
  EXPECT_FALSE(hp);
  // b ran its FixedUpdate (before a's Update), then was skipped, then disabled and destroyed.
  EXPECT_EQ(log, (std::vector<std::string>{"b:FixedUpdate", "b:OnDisable", "b:OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndClearsHandles) {
  Node* p = scene().CreateNode("P");
  Node* c = p->CreateChild("C");
  c->AddComponent<Probe>(&log, "c")->logSteps = false;
  Handle<Node> hc = c->handle();
  Destroy(p);
  Destroy(c);  // queued twice through its parent: harmless
  engine.Frame(kFrame);
  EXPECT_FALSE(hc);
  EXPECT_EQ(scene().roots().size(), 0u);
  EXPECT_EQ(log.back(), "c:OnDestroy");
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextPhase) {
  Node* n = scene().CreateNode("N");
  auto* p = n->AddComponent<Probe>(&log, "a");
  p->logSteps = false;
  engine.Frame(kFrame);
  log.clear();
  p->onUpdate = [&] {
    auto* q = n->AddComponent<Probe>(&log, "b");
    q->logSteps = true;
    p->onUpdate = nullptr;
  };
  engine.Frame(kFrame);
  // Added in Update: awakes at once, starts before LateUpdate, never gets this frame's Update.
  EXPECT_EQ(log, (std::vector<std::string>{"b:Awake", "b:OnEnable", "b:Start", "b:LateUpdate"}));
}

TEST_F(LifecycleTest, SceneLoadKeepsDontDestroyOnLoadRoots) {
  engine.scenes().Register("One", [&](Scene& s) {
    s.CreateNode("Keep")->AddComponent<Probe>(&log, "keep")->logSteps = false;
    s.CreateNode("Gone")->AddComponent<Probe>(&log, "gone")->logSteps = false;
  });
  engine.scenes().Register("Two", [&](Scene& s) { s.CreateNode("Fresh"); });
  ASSERT_TRUE(engine.scenes().LoadSceneNow("One"));
  // Built first, woken as a whole.
  EXPECT_EQ(log, (std::vector<std::string>{"keep:Awake", "keep:OnEnable", "gone:Awake", "gone:OnEnable"}));
  Node* keep = engine.activeScene().Find("Keep");
  Handle<Node> hk = keep->handle();
  Handle<Node> hg = engine.activeScene().Find("Gone")->handle();
  DontDestroyOnLoad(keep);
  engine.scenes().LoadScene("Two");
  EXPECT_EQ(engine.activeScene().name(), "One");  // not before the frame ends
  engine.Frame(kFrame);
  EXPECT_EQ(engine.activeScene().name(), "Two");
  EXPECT_TRUE(hk);
  EXPECT_FALSE(hg);
  EXPECT_NE(engine.activeScene().Find("Fresh"), nullptr);
  EXPECT_EQ(engine.persistentScene().Find("Keep"), hk.get());
}

TEST_F(LifecycleTest, UnknownSceneIsRefused) { EXPECT_FALSE(engine.scenes().LoadScene("Nope")); }

TEST_F(LifecycleTest, ReparentingKeepsWorldPose) {
  Node* a = scene().CreateNode("A");
  a->SetLocalPosition({10, 0, 0});
  a->SetLocalEuler({0, 90, 0});
  Node* b = scene().CreateNode("B");
  b->SetLocalPosition({10, 0, 5});
  b->SetParent(a, true);
  Vector3 p = b->position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, 5, 1e-4);
  // Yaw 90 turns +Z into +X: local +Z of A points along world +X.
  Vector3 f = a->forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
  EXPECT_EQ(a->Find("B"), b);
  EXPECT_EQ(b->Path(), "A/B");
}

namespace {
// Each type records which per-frame callbacks reached it.
struct Steps {
  std::string calls;
};
struct OnlyLate : Component {
  Steps* s;
  explicit OnlyLate(Steps* st) : s(st) {}
  void LateUpdate() override { s->calls += "L"; }
};
struct HiddenUpdate : Component {
  Steps* s;
  explicit HiddenUpdate(Steps* st) : s(st) {}

 private:
  void Update() override { s->calls += "U"; }  // private: still overridden
};
struct FromABase : OnlyLate {
  using OnlyLate::OnlyLate;
};
struct Everything : Component {
  Steps* s;
  explicit Everything(Steps* st) : s(st) {}
  void FixedUpdate() override { s->calls += "F"; }
  void Update() override { s->calls += "U"; }
  void LateUpdate() override { s->calls += "L"; }
};
}  // namespace

// A component joins only the passes its type overrides, found when it is added.
TEST_F(LifecycleTest, EachTypeStepsInThePassesItOverrides) {
  struct Case {
    const char* what;
    std::function<void(Node*, Steps*)> add;
    const char* calls;  // over one frame with one fixed step
  };
  const Case cases[] = {
      {"late only", [](Node* n, Steps* s) { n->AddComponent<OnlyLate>(s); }, "L"},
      {"private override", [](Node* n, Steps* s) { n->AddComponent<HiddenUpdate>(s); }, "U"},
      {"inherited override", [](Node* n, Steps* s) { n->AddComponent<FromABase>(s); }, "L"},
      {"all three", [](Node* n, Steps* s) { n->AddComponent<Everything>(s); }, "FUL"},
      {"added as a plain Component",
       [](Node* n, Steps* s) { n->AddComponentShared(std::shared_ptr<Component>(std::make_shared<Everything>(s))); },
       "FUL"},
  };
  for (const auto& c : cases) {
    Steps steps;
    Node* n = scene().CreateNode(c.what);
    c.add(n, &steps);
    engine.Frame(0.02f);
    EXPECT_EQ(steps.calls, c.calls) << c.what;
    Destroy(n);
    engine.Frame(0.0f);
  }
  static_assert(Component::StepsOf<Probe>() == Component::kAllSteps);
  static_assert(Component::StepsOf<OnlyLate>() == Component::kLateUpdate);
}

TEST_F(LifecycleTest, UnloadingTearsEachRootDownInOrderIncludingRootsMadeMeanwhile) {
  struct Spawner : Component {
    void OnDestroy() override { node()->scene()->CreateNode("Late")->AddComponent<Probe>(log, "late"); }
    std::vector<std::string>* log = nullptr;
  };
  engine.scenes().Register("Map", [&](Scene& s) {
    s.CreateNode("A")->AddComponent<Probe>(&log, "a")->logSteps = false;
    s.CreateNode("B")->AddComponent<Spawner>()->log = &log;
    s.CreateNode("C")->AddComponent<Probe>(&log, "c")->logSteps = false;
  });
  engine.scenes().Register("Empty", [](Scene&) {});
  ASSERT_TRUE(engine.scenes().LoadSceneNow("Map"));
  Scene* map = engine.scenes().activeScene();
  log.clear();
  ASSERT_TRUE(engine.scenes().LoadSceneNow("Empty"));
  // The late root wakes as it is made, and goes in a second round.
  EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy", "late:Awake", "late:OnEnable", "c:OnDisable",
                                           "c:OnDestroy", "late:OnDisable", "late:OnDestroy"}));
  EXPECT_TRUE(map->roots().empty());  // the retired scene holds nothing that could outlive it
}

// A scene unload at the end of a frame tears down and frees every node of the
// map. Destroys asked for meanwhile (a desk's OnDestroy queues its bubble,
// freed by the same unload) must reach nothing later: not the freed memory,
// nor a new node made where it was.
TEST_F(LifecycleTest, DestroysAskedForDuringAnUnloadNeverReachLaterNodes) {
  struct DestroysOnDestroy : Component {
    Handle<Node> node;
    Handle<Component> component;
    void OnDestroy() override {
      Destroy(node.get());
      Destroy(component.get());
    }
  };
  engine.scenes().Register("Map", [&](Scene& s) {
    auto* desk = s.CreateNode("Desk")->AddComponent<DestroysOnDestroy>();
    desk->node = s.CreateNode("Bubble")->handle();
    desk->component = Handle<Component>::From(s.CreateNode("Sign")->AddComponent<Probe>(&log, "sign"));
  });
  engine.scenes().Register("Next", [](Scene&) {});
  ASSERT_TRUE(engine.scenes().LoadSceneNow("Map"));
  engine.Frame(kFrame);
  engine.scenes().LoadScene("Next");
  engine.Frame(kFrame);  // the unload runs at the end of this frame
  ASSERT_EQ(engine.activeScene().name(), "Next");
  // New nodes and components, likely where the freed ones were.
  log.clear();
  std::vector<Handle<Node>> fresh;
  for (int i = 0; i < 8; ++i) {
    Node* n = scene().CreateNode("F");
    n->AddComponent<Probe>(&log, "fresh")->logSteps = false;
    fresh.push_back(n->handle());
  }
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  for (const auto& h : fresh) EXPECT_TRUE(h);
  EXPECT_EQ(std::count(log.begin(), log.end(), "fresh:OnDestroy"), 0);
  EXPECT_EQ(scene().roots().size(), 8u);
}

TEST_F(LifecycleTest, DestroyingSomeSiblingsKeepsTheOthersInOrder) {
  Node* parent = scene().CreateNode("P");
  std::vector<Node*> kids, roots;
  for (int i = 0; i < 6; ++i) kids.push_back(parent->CreateChild("k" + std::to_string(i)));
  for (int i = 0; i < 4; ++i) roots.push_back(scene().CreateNode("r" + std::to_string(i)));
  for (int i : {4, 1, 3}) Destroy(kids[i]);
  for (int i : {0, 2}) Destroy(roots[i]);
  engine.Frame(kFrame);
  std::string order;
  for (const auto& k : parent->children()) order += k->name + " ";
  for (const auto& r : scene().roots()) order += r->name + " ";
  EXPECT_EQ(order, "k0 k2 k5 P r1 r3 ");
}

TEST_F(LifecycleTest, TheNewestLiveEngineIsCurrentWhenTheCurrentOneGoes) {
  auto older = std::make_unique<Engine>();
  auto newer = std::make_unique<Engine>();
  EXPECT_EQ(Engine::Current(), newer.get());
  older->Frame(kFrame);  // a frame of another engine hands the current one back
  EXPECT_EQ(Engine::Current(), newer.get());
  newer.reset();
  EXPECT_EQ(Engine::Current(), older.get());
  older.reset();
  EXPECT_EQ(Engine::Current(), &engine);
}

namespace {
struct MoveCounter : TransformListener {
  int heard = 0;
  void TransformChanged() override { ++heard; }
};
}  // namespace

// Caches of world positions (physics shapes) hear every change of a node's
// world transform, including its parents' moves, until they stop listening.
TEST_F(LifecycleTest, TransformListenersHearEveryWorldMove) {
  Node* parent = scene().CreateNode("Parent");
  Node* child = parent->CreateChild("Child");
  Node* other = scene().CreateNode("Other");
  MoveCounter first, second, third;
  for (MoveCounter* l : {&first, &second, &third}) child->AddTransformListener(l);
  const std::pair<const char*, std::function<void()>> moves[] = {
      {"own position", [&] { child->SetPosition({1, 0, 0}); }},
      {"own rotation", [&] { child->SetLocalEuler({0, 30, 0}); }},
      {"own scale", [&] { child->SetLocalScale({2, 2, 2}); }},
      {"parent moved", [&] { parent->SetPosition({0, 0, 5}); }},
      {"new parent", [&] { child->SetParent(other, false); }},
  };
  for (const auto& [name, move] : moves) {
    SCOPED_TRACE(name);
    int before = first.heard;
    move();
    EXPECT_GT(first.heard, before);
    EXPECT_EQ(second.heard, first.heard);
    EXPECT_EQ(third.heard, first.heard);
  }
  // The middle one of three stops listening; the others still hear.
  child->RemoveTransformListener(&second);
  int stopped = second.heard, heard = first.heard;
  child->SetPosition({3, 0, 0});
  EXPECT_EQ(second.heard, stopped);
  EXPECT_EQ(first.heard, heard + 1);
  EXPECT_EQ(third.heard, heard + 1);
  other->SetPosition({0, 1, 0});  // the new parent's moves reach it too
  EXPECT_EQ(first.heard, heard + 2);
  parent->SetPosition({9, 9, 9});  // the old parent's no longer do
  EXPECT_EQ(first.heard, heard + 2);
  for (MoveCounter* l : {&first, &third}) child->RemoveTransformListener(l);
}

// Moves of a node with no children skip them altogether; a child added later
// (made there or moved there) follows its parent's moves from then on. Each
// child's position is read before the parent moves, so a stale cached one
// would show.
TEST_F(LifecycleTest, ChildrenAddedAfterMovesFollowTheirParent) {
  Node* parent = scene().CreateNode("Parent");
  parent->SetPosition({1, 0, 0});
  Node* made = parent->CreateChild("Made");
  EXPECT_EQ(made->position(), Vector3(1, 0, 0));
  parent->SetPosition({2, 0, 0});
  EXPECT_EQ(made->position(), Vector3(2, 0, 0));
  // Both leave; the parent moves alone; one comes back and follows again.
  made->SetParent(nullptr);
  parent->SetPosition({3, 0, 0});
  Node* moved = scene().CreateNode("Moved");
  moved->SetParent(parent, false);
  EXPECT_EQ(moved->position(), Vector3(3, 0, 0));
  parent->SetPosition({4, 0, 1});
  EXPECT_EQ(moved->position(), Vector3(4, 0, 1));
  EXPECT_EQ(made->position(), Vector3(2, 0, 0));
}

// A node moved again before anything looked below it skips its subtree; what
// did look below it (a version read, a listener) still sees each later move,
// whichever node moves and however the tree came to be.
TEST_F(LifecycleTest, EveryMoveReachesWhatLookedBelowIt) {
  struct Tree {
    Node* root;
    Node* mid;
    Node* leaf;
    Node* other;  // a second root, never read
  };
  MoveCounter heard;
  struct Look {
    const char* name;
    bool listens;
    std::function<uint64_t(Tree&)> value;
  };
  const Look looks[] = {
      {"the leaf's version", false, [](Tree& t) { return t.leaf->transformVersion(); }},
      {"the middle's version", false, [](Tree& t) { return t.mid->transformVersion(); }},
      {"a listener on the leaf", true, [&](Tree&) { return static_cast<uint64_t>(heard.heard); }},
  };
  const std::pair<const char*, std::function<void(Tree&)>> shapes[] = {
      {"as made", [](Tree&) {}},
      {"the leaf read, then moved under the other root",
       [](Tree& t) {
         t.leaf->transformVersion();
         t.leaf->SetParent(t.other, false);
         t.other->SetParent(t.mid, false);
       }},
      {"a matrix made clean once", [](Tree& t) { t.leaf->localToWorld(); }},
  };
  for (const auto& [shapeName, shape] : shapes)
    for (const Look& look : looks) {
      SCOPED_TRACE(std::string(shapeName) + ", " + look.name);
      Tree t{scene().CreateNode("Root"), nullptr, nullptr, scene().CreateNode("Other")};
      t.mid = t.root->CreateChild("Mid");
      t.leaf = t.mid->CreateChild("Leaf");
      shape(t);
      heard.heard = 0;
      if (look.listens) t.leaf->AddTransformListener(&heard);
      const std::function<void()> moves[] = {
          [&] { t.root->SetPosition({1, 0, 0}); },     [&] { t.root->SetPosition({2, 0, 0}); },
          [&] { t.mid->SetLocalPosition({0, 1, 0}); }, [&] { t.root->SetLocalEuler({0, 90, 0}); },
          [&] { t.root->SetPosition({3, 0, 0}); },
      };
      for (size_t i = 0; i < std::size(moves); ++i) {
        SCOPED_TRACE(i);
        uint64_t before = look.value(t);
        moves[i]();
        EXPECT_NE(look.value(t), before);
      }
      if (look.listens) t.leaf->RemoveTransformListener(&heard);
      // However many marks were skipped, the world matrix follows every move.
      EXPECT_NEAR(glm::distance(t.leaf->position(), Vector3(3, 1, 0)), 0.0f, 1e-5f);
      Destroy(t.root);
      Destroy(t.other);
      engine.Frame(kFrame);
    }
}

// A node keeps its world rotation until it or a node above it turns, moves
// or changes parent; each read after such a change sees it.
TEST_F(LifecycleTest, AWorldRotationFollowsEveryTurnAbove) {
  Node* root = scene().CreateNode("Root");
  Node* mid = root->CreateChild("Mid");
  Node* leaf = mid->CreateChild("Leaf");
  Node* other = scene().CreateNode("Other");
  other->SetLocalEuler({0, 0, 45});
  leaf->SetLocalEuler({10, 0, 0});
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"the root turns", [&] { root->SetLocalEuler(Vector3(0, 30, 0)); }},
      {"the root turns again", [&] { root->SetLocalEuler(Vector3(0, 60, 0)); }},
      {"the middle turns", [&] { mid->SetLocalEuler(Vector3(20, 0, 0)); }},
      {"the root moves", [&] { root->SetPosition(Vector3(1, 2, 3)); }},
      {"the root turns once more", [&] { root->SetLocalEuler(Vector3(0, 90, 0)); }},
      {"the leaf turns", [&] { leaf->SetLocalEuler(Vector3(0, 0, 15)); }},
      {"the leaf moves under another root", [&] { leaf->SetParent(other, false); }},
      {"the other root turns", [&] { other->SetLocalEuler(Vector3(0, 0, 90)); }},
  };
  auto fresh = [](const Node* n) {
    Quaternion q = n->localRotation();
    for (const Node* p = n->parent(); p; p = p->parent()) q = p->localRotation() * q;
    return q;
  };
  // Read after every change, after every other one, or only at the end.
  for (int every : {1, 2, 100}) {
    SCOPED_TRACE(every);
    for (size_t i = 0; i < std::size(steps); ++i) {
      SCOPED_TRACE(steps[i].first);
      steps[i].second();
      if ((i + 1) % every != 0 && i + 1 != std::size(steps)) continue;
      EXPECT_NEAR(std::fabs(glm::dot(leaf->rotation(), fresh(leaf))), 1.0f, 1e-6f);
      EXPECT_NEAR(std::fabs(glm::dot(mid->rotation(), fresh(mid))), 1.0f, 1e-6f);
    }
    leaf->SetParent(mid, false);
  }
}

// Placing a child at a world point goes through its parent's inverse, which
// is kept while the parent stays: each placement after a change of the
// parent, or of a node above it, still lands on the point.
TEST_F(LifecycleTest, AChildPlacedInWorldSpaceLandsThereAfterItsParentChanges) {
  Node* root = scene().CreateNode("Root");
  Node* parent = root->CreateChild("Parent");
  Node* child = parent->CreateChild("Child");
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"nothing yet", [] {}},
      {"the parent moves", [&] { parent->SetLocalPosition(Vector3(1, 0, 2)); }},
      {"the parent turns", [&] { parent->SetLocalEuler(Vector3(0, 45, 0)); }},
      {"the parent grows", [&] { parent->SetLocalScale(Vector3(2, 1, 0.5f)); }},
      {"the root moves", [&] { root->SetPosition(Vector3(-3, 1, 0)); }},
      {"the root turns", [&] { root->SetLocalEuler(Vector3(0, 0, 30)); }},
      {"the parent moves under another root", [&] { parent->SetParent(scene().CreateNode("Other"), true); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    change();
    for (const Vector3& p : {Vector3(4, 0, 1), Vector3(-2, 3, 5)}) {
      child->SetPosition(p);
      EXPECT_NEAR(glm::distance(child->position(), p), 0.0f, 1e-4f);
    }
  }
}

// A moved child's world position is read without making its whole matrix,
// and is the very position the matrix holds once made: bit for bit, after
// each kind of change of the child or of a node above it.
TEST_F(LifecycleTest, AMovedChildsPositionIsItsMatrixsToTheBit) {
  Node* root = scene().CreateNode("Root");
  Node* mid = root->CreateChild("Mid");
  Node* leaf = mid->CreateChild("Leaf");
  root->SetLocalPosition({0.3f, -1.7f, 2.9f});
  root->SetLocalEuler({0, 33.3f, 0});
  mid->SetLocalScale({1.5f, 0.7f, 2.1f});
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"the leaf moves",
       [&] {
         leaf->SetLocalPosition({1.1f, 0.2f, -3.3f});
       }},
      {"the leaf turns",
       [&] {
         leaf->SetLocalEuler({12, 71, -5});
       }},
      {"the leaf grows",
       [&] {
         leaf->SetLocalScale({0.3f, 3, 1.7f});
       }},
      {"the middle turns",
       [&] {
         mid->SetLocalEuler({-20, 5, 44});
       }},
      {"the middle moves",
       [&] {
         mid->SetLocalPosition({-0.9f, 4.4f, 0.1f});
       }},
      {"the root turns",
       [&] {
         root->SetLocalEuler({3, -140, 9});
       }},
      {"the leaf is placed in the world",
       [&] {
         leaf->SetPosition({7.7f, -2.2f, 5.5f});
       }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    change();
    const Vector3 quick = leaf->position();
    const Vector3 whole(leaf->localToWorld()[3]);
    EXPECT_EQ(quick.x, whole.x);
    EXPECT_EQ(quick.y, whole.y);
    EXPECT_EQ(quick.z, whole.z);
    EXPECT_EQ(leaf->position(), whole);  // and once the matrix is made
  }
}

// A stale child's position is kept once read: reads after any later change
// of it or of a node above it (read in between or not) see the change, and
// the matrix made at last holds the same position.
TEST_F(LifecycleTest, AKeptPositionFollowsEveryChangeAbove) {
  Node* root = scene().CreateNode("Root");
  Node* mid = root->CreateChild("Mid");
  Node* leaf = mid->CreateChild("Leaf");
  Node* other = scene().CreateNode("Other");
  other->SetLocalPosition({5, 0, -5});
  leaf->SetLocalPosition({1, 2, 3});
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"the leaf moves",
       [&] {
         leaf->SetLocalPosition({2, 0, 1});
       }},
      {"the middle moves",
       [&] {
         mid->SetLocalPosition({0, 1, 0});
       }},
      {"the middle turns",
       [&] {
         mid->SetLocalEuler({0, 90, 0});
       }},
      {"the root moves",
       [&] {
         root->SetPosition({-3, 0, 4});
       }},
      {"the root grows",
       [&] {
         root->SetLocalScale({2, 2, 2});
       }},
      {"the root turns",
       [&] {
         root->SetLocalEuler({0, 0, 30});
       }},
      {"the leaf is placed in the world",
       [&] {
         leaf->SetPosition({7, -2, 5});
       }},
      {"the leaf moves under another root", [&] { leaf->SetParent(other, false); }},
      {"the other root moves",
       [&] {
         other->SetLocalPosition({0, 0, 9});
       }},
      {"the leaf goes back", [&] { leaf->SetParent(mid, false); }},
      {"the middle moves again",
       [&] {
         mid->SetLocalPosition({4, 4, 4});
       }},
  };
  auto fresh = [](const Node* n) {
    Vector4 p(n->localPosition(), 1.0f);
    for (const Node* a = n->parent(); a; a = a->parent()) {
      Matrix4 m = glm::mat4_cast(a->localRotation());
      m[0] *= a->localScale().x;
      m[1] *= a->localScale().y;
      m[2] *= a->localScale().z;
      m[3] = Vector4(a->localPosition(), 1.0f);
      p = m * p;
    }
    return Vector3(p);
  };
  // Read twice after every change, after every other one, or only at the end.
  for (int every : {1, 2, 100}) {
    SCOPED_TRACE(every);
    for (size_t i = 0; i < std::size(steps); ++i) {
      SCOPED_TRACE(steps[i].first);
      steps[i].second();
      if ((i + 1) % every != 0 && i + 1 != std::size(steps)) continue;
      for (int read = 0; read < 2; ++read) EXPECT_NEAR(glm::distance(leaf->position(), fresh(leaf)), 0.0f, 1e-4f);
    }
    EXPECT_EQ(leaf->position(), Vector3(leaf->localToWorld()[3]));
  }
}
