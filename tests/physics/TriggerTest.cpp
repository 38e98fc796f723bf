#include <algorithm>
#include <functional>

#include "platform/engine/SceneManager.h"

#include "PhysicsFixture.h"

using namespace pm;
using Events = std::vector<std::string>;

namespace {
struct TriggerTest : PhysicsFixture {};
}  // namespace

TEST_F(TriggerTest, WalkingThroughAVolumeEntersStaysAndExits) {
  Volume("Pad", {0, 0, 0});
  auto* w = Walker("Cook", {5, 0, 0});
  Steps(1);
  EXPECT_TRUE(Take().empty());

  w->node()->SetPosition({0.5f, 0, 0});
  Steps(1);
  EXPECT_EQ(Take(), (Events{"Cook:Enter:Pad", "Pad:Enter:Cook"}));
  Steps(2);
  EXPECT_EQ(Take(), (Events{"Cook:Stay:Pad", "Pad:Stay:Cook", "Cook:Stay:Pad", "Pad:Stay:Cook"}));

  w->Move({5, 0, 0});
  Steps(1);
  EXPECT_EQ(Take(), (Events{"Cook:Exit:Pad", "Pad:Exit:Cook"}));
  Steps(3);
  EXPECT_TRUE(Take().empty());
}

// A pad switches its volume off for half a second after a level-up; the body
// still standing there hears it leave, nothing while it is off, and a fresh
// entry when it comes back.
TEST_F(TriggerTest, VolumeSwitchedOffWhileOccupiedExitsThenEntersAgain) {
  struct Case {
    const char* name;
    std::function<void(Collider*)> off, on;
  };
  const Case cases[] = {
      {"collider disabled", [](Collider* v) { v->SetEnabled(false); }, [](Collider* v) { v->SetEnabled(true); }},
      {"node deactivated", [](Collider* v) { v->node()->SetActive(false); },
       [](Collider* v) { v->node()->SetActive(true); }},
      {"parent deactivated", [](Collider* v) { v->node()->parent()->SetActive(false); },
       [](Collider* v) { v->node()->parent()->SetActive(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;  // a fresh world per case
    log.clear();
    Node* holder = e.activeScene().CreateNode("Holder");
    Node* padNode = holder->CreateChild("Pad");
    auto* pad = padNode->AddComponent<BoxCollider>();
    pad->size = {2, 2, 2};
    pad->isTrigger = true;
    // The volume's own journal sits on a sibling so the body's view is clear.
    auto* body = e.activeScene().CreateNode("Cook")->AddComponent<CharacterController>();
    body->center = {0, 1, 0};
    body->node()->AddComponent<TriggerJournal>(&log);
    e.Frame(Time::kFixedStep);
    ASSERT_EQ(Take(), (Events{"Cook:Enter:Pad"}));

    c.off(pad);
    e.Advance(0.5);
    Events during = Take();
    ASSERT_FALSE(during.empty());
    EXPECT_EQ(during.front(), "Cook:Exit:Pad");
    EXPECT_EQ(during.size(), 1u) << "nothing is reported while the volume is off";

    c.on(pad);
    e.Frame(Time::kFixedStep);
    EXPECT_EQ(Take(), (Events{"Cook:Enter:Pad"}));
    e.Frame(Time::kFixedStep);
    EXPECT_EQ(Take(), (Events{"Cook:Stay:Pad"}));
  }
}

TEST_F(TriggerTest, VolumeSwitchedOffAndOnBetweenTwoStepsStillReadsAsNew) {
  auto* pad = Volume("Pad", {0, 0, 0});
  Walker("Cook", {0, 0, 0});
  Steps(2);
  Take();
  pad->SetEnabled(false);
  pad->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(Take(), (Events{"Cook:Exit:Pad", "Pad:Exit:Cook", "Cook:Enter:Pad", "Pad:Enter:Cook"}));
}

TEST_F(TriggerTest, BodySwitchedOffLeavesTheVolume) {
  struct Case {
    const char* name;
    std::function<void(CharacterController*)> off;
    Events expect;
  };
  const Case cases[] = {
      // The body's node is still active, so its other components hear the exit too.
      {"controller disabled", [](CharacterController* c) { c->SetEnabled(false); }, {"Cook:Exit:Pad", "Pad:Exit:Cook"}},
      // An inactive node hears nothing; the volume still learns it left.
      {"node deactivated", [](CharacterController* c) { c->node()->SetActive(false); }, {"Pad:Exit:Cook"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    log.clear();
    auto* pad = e.activeScene().CreateNode("Pad")->AddComponent<BoxCollider>();
    pad->isTrigger = true;
    pad->node()->AddComponent<TriggerJournal>(&log);
    auto* body = e.activeScene().CreateNode("Cook")->AddComponent<CharacterController>();
    body->node()->AddComponent<TriggerJournal>(&log);
    e.Frame(Time::kFixedStep);
    Take();
    c.off(body);
    e.Frame(Time::kFixedStep);
    EXPECT_EQ(Take(), c.expect);
    e.Frame(Time::kFixedStep);
    EXPECT_TRUE(Take().empty());
  }
}

// Destruction: the survivor hears the exit at the end of that frame; nothing is
// said to or about the destroyed side afterwards.
TEST_F(TriggerTest, DestroyedPartnerExitsForTheSurvivor) {
  struct Case {
    const char* name;
    bool destroyVolumeSide;
    bool componentOnly;
    Events expect;
  };
  const Case cases[] = {
      {"volume node destroyed", true, false, {"Cook:Exit:Pad"}},
      {"body node destroyed", false, false, {"Pad:Exit:Cook"}},
      {"volume collider destroyed", true, true, {"Cook:Exit:Pad"}},
      {"controller destroyed", false, true, {"Pad:Exit:Cook"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    log.clear();
    auto* pad = e.activeScene().CreateNode("Pad")->AddComponent<BoxCollider>();
    pad->isTrigger = true;
    pad->node()->AddComponent<TriggerJournal>(&log);
    auto* body = e.activeScene().CreateNode("Cook")->AddComponent<CharacterController>();
    body->node()->AddComponent<TriggerJournal>(&log);
    e.Frame(Time::kFixedStep);
    Take();
    Collider* doomed = c.destroyVolumeSide ? static_cast<Collider*>(pad) : body;
    if (c.componentOnly)
      Destroy(doomed);
    else
      Destroy(doomed->node());
    e.Frame(Time::kFixedStep);
    Events got = Take();
    // The doomed side may still see the step's stay before the frame ends;
    // what matters is the single exit for the survivor.
    std::erase_if(got, [](const std::string& s) { return s.find(":Stay:") != std::string::npos; });
    EXPECT_EQ(got, c.expect);
    e.Advance(0.2);
    EXPECT_TRUE(Take().empty());
  }
}

TEST_F(TriggerTest, NotificationsFollowCreationOrderNotRegistrationOrSpace) {
  // Volumes made in the order A, B, C but laid out and switched on in reverse.
  auto* a = Volume("A", {2, 0, 0}, {6, 2, 6});
  auto* b = Volume("B", {0, 0, 0}, {6, 2, 6});
  auto* c = Volume("C", {-2, 0, 0}, {6, 2, 6});
  for (Collider* v : {a, b, c}) v->SetEnabled(false);
  for (Collider* v : {c, b, a}) v->SetEnabled(true);
  auto* first = Walker("First", {0, 0, 0});
  auto* second = Walker("Second", {0, 0, 0});
  // The second body registers before the first one.
  first->SetEnabled(false);
  first->SetEnabled(true);
  Steps(1);
  Events got = Take();
  Events bodyView;
  for (auto& s : got)
    if (s.rfind("First:", 0) == 0 || s.rfind("Second:", 0) == 0) bodyView.push_back(s);
  EXPECT_EQ(bodyView, (Events{"First:Enter:A", "First:Enter:B", "First:Enter:C", "Second:Enter:A", "Second:Enter:B",
                              "Second:Enter:C"}));

  // Leaving one volume and entering another in the same step: the exit first.
  (void)second;
  Node* d = Volume("D", {20, 0, 0})->node();
  first->node()->SetPosition(d->position());
  Steps(1);
  Events moved;
  for (auto& s : Take())
    if (s.rfind("First:", 0) == 0) moved.push_back(s);
  EXPECT_EQ(moved, (Events{"First:Exit:A", "First:Exit:B", "First:Exit:C", "First:Enter:D"}));
}

TEST_F(TriggerTest, KinematicBodyWithVelocityFliesIntoAVolume) {
  Volume("Cup", {3.05f, 0, 0}, {1, 1, 1});
  Node* coin = MakeNode("Coin", {0, 0, 0});
  coin->AddComponent<SphereCollider>()->radius = 0.1f;
  auto* rb = coin->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  rb->velocity = {5, 0, 0};
  coin->AddComponent<TriggerJournal>(&log);
  // 0.1 units per step; it touches the cup's near face (x = 2.55) from x = 2.45 on.
  Steps(24);
  EXPECT_TRUE(Take().empty());
  EXPECT_NEAR(coin->position().x, 2.4f, 1e-4);
  Steps(1);
  EXPECT_EQ(Take(), (Events{"Coin:Enter:Cup", "Cup:Enter:Coin"}));
  Steps(1);
  EXPECT_EQ(Take(), (Events{"Coin:Stay:Cup", "Cup:Stay:Coin"}));
}

TEST_F(TriggerTest, DynamicBodiesAndSolidsAreNotReported) {
  Volume("Cup", {0, 0, 0});
  Node* rock = MakeNode("Rock", {0, 0.5f, 0});
  rock->AddComponent<SphereCollider>()->radius = 0.2f;
  rock->AddComponent<Rigidbody>()->useGravity = false;
  Box("Wall", {0, 0, 0}, {1, 1, 1}, false)->node()->AddComponent<TriggerJournal>(&log);
  Steps(3);
  EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, ABodyOwnCarriedTriggersDoNotReportIt) {
  auto* w = Walker("Cook", {0, 0, 0});
  Node* zone = w->node()->CreateChild("Reach");
  auto* reach = zone->AddComponent<SphereCollider>();
  reach->isTrigger = true;
  reach->radius = 2.0f;
  zone->AddComponent<TriggerJournal>(&log);
  Steps(2);
  EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, EveryEnabledComponentOfBothNodesHears) {
  auto* pad = Volume("Pad", {0, 0, 0});
  auto* second = pad->node()->AddComponent<TriggerJournal>(&log);
  auto* off = pad->node()->AddComponent<TriggerJournal>(&log);
  off->SetEnabled(false);
  (void)second;
  Walker("Cook", {0, 0, 0});
  Steps(1);
  EXPECT_EQ(Take(), (Events{"Cook:Enter:Pad", "Pad:Enter:Cook", "Pad:Enter:Cook"}));
}

namespace {
// Like a pay pad: the stay handler switches the volume off on its first call.
struct SwitchOffOnStay : Component {
  Collider* target = nullptr;
  int stays = 0;
  void OnTriggerStay(Collider*) override {
    ++stays;
    target->SetEnabled(false);
  }
};
}  // namespace

TEST_F(TriggerTest, HandlerSwitchingTheVolumeOffStopsFurtherNotices) {
  auto* pad = Volume("Pad", {0, 0, 0});
  auto* w = Walker("Cook", {0, 0, 0});
  auto* switcher = w->node()->AddComponent<SwitchOffOnStay>();
  switcher->target = pad;
  Steps(1);
  Take();
  Steps(1);
  EXPECT_EQ(switcher->stays, 1);
  // The pad's side of that stay is dropped: the volume went off in between.
  EXPECT_EQ(Take(), (Events{"Cook:Stay:Pad"}));
  Steps(1);
  EXPECT_EQ(Take(), (Events{"Cook:Exit:Pad", "Pad:Exit:Cook"}));
  Steps(1);
  EXPECT_TRUE(Take().empty());
}

namespace {
// Stays go only to the types that override them: these hear them through a
// base, or added as a plain Component; the last hears only enters and exits.
struct JournalOfAJournal : TriggerJournal {
  using TriggerJournal::TriggerJournal;
};
struct EntersAndExits : Component {
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter(Collider*) override { log->push_back("Enter"); }
  void OnTriggerExit(Collider*) override { log->push_back("Exit"); }
};
}  // namespace

TEST_F(TriggerTest, StaysReachEveryTypeThatHearsThemHoweverItWasAdded) {
  struct Case {
    const char* what;
    std::function<void(Node*, std::vector<std::string>*)> add;
    Events heard;  // over entering, two steps inside, leaving
  };
  const Case cases[] = {
      {"an override in a base",
       [](Node* n, auto* log) { n->AddComponent<JournalOfAJournal>(log); },
       {"Cook:Enter:Pad", "Cook:Stay:Pad", "Cook:Stay:Pad", "Cook:Exit:Pad"}},
      {"added as a plain Component",
       [](Node* n, auto* log) {
         n->AddComponentShared(std::shared_ptr<Component>(std::make_shared<TriggerJournal>(log)));
       },
       {"Cook:Enter:Pad", "Cook:Stay:Pad", "Cook:Stay:Pad", "Cook:Exit:Pad"}},
      {"no stay handler", [](Node* n, auto* log) { n->AddComponent<EntersAndExits>()->log = log; }, {"Enter", "Exit"}},
  };
  float x = 0;
  for (const auto& c : cases) {
    std::vector<std::string> heard;
    x += 20;  // each case on its own pad
    Box("Pad", {x, 0, 0}, {2, 2, 2}, true);
    auto* w = Walker("Cook", {x + 5, 0, 0}, false);
    c.add(w->node(), &heard);
    w->node()->SetPosition({x + 0.5f, 0, 0});
    Steps(3);
    w->Move({5, 0, 0});
    Steps(1);
    EXPECT_EQ(heard, c.heard) << c.what;
  }
  static_assert(Component::StepsOf<JournalOfAJournal>() & Component::kTriggerStay);
  static_assert(!(Component::StepsOf<EntersAndExits>() & Component::kTriggerStay));
}

TEST_F(TriggerTest, VolumesOfEveryShapeAreDetected) {
  struct Case {
    const char* name;
    std::function<Collider*(Node*)> make;
    Vector3 inside, outside;  // feet positions of the walker
  };
  const Case cases[] = {
      {"box turned 45 degrees",
       [](Node* n) {
         n->SetEuler({0, 45, 0});
         auto* b = n->AddComponent<BoxCollider>();
         b->size = {4, 2, 0.2f};
         return b;
       },
       {1.3f, 0, -1.3f},
       {1.3f, 0, 1.3f}},
      {"sphere",
       [](Node* n) {
         auto* s = n->AddComponent<SphereCollider>();
         s->radius = 1.0f;
         return s;
       },
       {1.4f, 0, 0},
       {1.6f, 0, 0}},
      {"capsule along x",
       [](Node* n) {
         auto* c = n->AddComponent<CapsuleCollider>();
         c->direction = 0;
         c->height = 6.0f;
         c->radius = 0.5f;
         return c;
       },
       {3.4f, 0, 0},
       {0, 0, 1.1f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    log.clear();
    Node* v = e.activeScene().CreateNode("V");
    v->SetPosition({0, 1, 0});
    c.make(v)->isTrigger = true;
    auto* body = e.activeScene().CreateNode("Cook")->AddComponent<CharacterController>();
    body->center = {0, 1, 0};
    body->node()->AddComponent<TriggerJournal>(&log);
    body->node()->SetPosition(c.outside);
    e.Frame(Time::kFixedStep);
    EXPECT_TRUE(Take().empty());
    body->node()->SetPosition(c.inside);
    e.Frame(Time::kFixedStep);
    EXPECT_EQ(Take(), (Events{"Cook:Enter:V"}));
  }
}

TEST_F(TriggerTest, SceneTeardownTellsOnlyWhatSurvivesIt) {
  engine.scenes().Register("Map", [this](Scene& s) {
    Node* pad = s.CreateNode("Pad");
    auto* box = pad->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};
    pad->AddComponent<TriggerJournal>(&log);
    Node* chicken = s.CreateNode("Chicken");
    chicken->AddComponent<CharacterController>();
    chicken->AddComponent<TriggerJournal>(&log);
  });
  engine.scenes().Register("Load", [](Scene&) {});
  ASSERT_TRUE(engine.scenes().LoadSceneNow("Map"));
  // The cook lives across scene loads.
  auto* cook = Walker("Cook", {0, 0, 0});
  DontDestroyOnLoad(cook->node());
  Steps(1);
  ASSERT_EQ(Take(), (Events{"Chicken:Enter:Pad", "Pad:Enter:Chicken", "Cook:Enter:Pad", "Pad:Enter:Cook"}));
  engine.scenes().LoadScene("Load");
  Steps(1);
  Events got = Take();
  std::erase_if(got, [](const std::string& s) { return s.find(":Stay:") != std::string::npos; });
  EXPECT_EQ(got, (Events{"Cook:Exit:Pad"}));
}

// Nothing re-checks colliders that stay put: a volume the game moves by its
// transform, re-sizes or turns into a trigger is seen at the next step all
// the same, by a body that does not move at all.
TEST_F(TriggerTest, MovedOrReshapedVolumesMeetAStillBody) {
  struct Case {
    const char* name;
    std::function<void(BoxCollider*)> reach, leave;
    Vector3 start{10, 0, 0};
    bool trigger = true;
  };
  const Case cases[] = {
      {"node moved",
       [](BoxCollider* v) {
         v->node()->SetPosition({0, 0, 0});
       },
       [](BoxCollider* v) {
         v->node()->SetPosition({10, 0, 0});
       }},
      {"parent moved",
       [](BoxCollider* v) {
         v->node()->parent()->SetPosition({-10, 0, 0});
       },
       [](BoxCollider* v) {
         v->node()->parent()->SetPosition({0, 0, 0});
       }},
      {"node scaled",
       [](BoxCollider* v) {
         v->node()->SetLocalScale({12, 1, 1});
       },
       [](BoxCollider* v) {
         v->node()->SetLocalScale({1, 1, 1});
       }},
      {"size grown",
       [](BoxCollider* v) {
         v->size = {24, 2, 2};
       },
       [](BoxCollider* v) {
         v->size = {2, 2, 2};
       }},
      {"centre moved",
       [](BoxCollider* v) {
         v->center = {-10, 0, 0};
       },
       [](BoxCollider* v) {
         v->center = {0, 0, 0};
       }},
      // A solid over the body, until it becomes a trigger.
      {"made a trigger",
       [](BoxCollider* v) { v->isTrigger = true; },
       [](BoxCollider* v) { v->isTrigger = false; },
       {0, 0, 0},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    log.clear();
    Node* holder = e.activeScene().CreateNode("Holder");
    Node* pad = holder->CreateChild("Pad");
    pad->SetPosition(c.start);
    auto* box = pad->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = c.trigger;
    auto* body = e.activeScene().CreateNode("Cook")->AddComponent<CharacterController>();
    body->center = {0, 1, 0};
    body->node()->AddComponent<TriggerJournal>(&log);
    for (int i = 0; i < 3; ++i) e.Frame(Time::kFixedStep);
    ASSERT_TRUE(Take().empty());

    c.reach(box);
    e.Frame(Time::kFixedStep);
    EXPECT_EQ(Take(), (Events{"Cook:Enter:Pad"}));
    e.Frame(Time::kFixedStep);
    EXPECT_EQ(Take(), (Events{"Cook:Stay:Pad"}));
    c.leave(box);
    e.Frame(Time::kFixedStep);
    EXPECT_EQ(Take(), (Events{"Cook:Exit:Pad"}));
    e.Frame(Time::kFixedStep);
    EXPECT_TRUE(Take().empty());
  }
}

// A body far from every volume, then among many: the volumes it finds near
// its cells are found again after volumes come, go and move across cells.
TEST_F(TriggerTest, VolumesThatComeGoOrMoveAreFoundAgainByAStillBody) {
  Walker("Cook", {0, 0, 0});
  Steps(1);
  auto* first = Volume("First", {0, 0, 0});
  Steps(1);
  EXPECT_EQ(Take(), (Events{"Cook:Enter:First", "First:Enter:Cook"}));
  auto* second = Volume("Second", {30, 0, 30});
  Steps(1);
  Take();
  second->node()->SetPosition({0.5f, 0, 0.5f});  // into the body's cells from afar
  Steps(1);
  EXPECT_EQ(Take(), (Events{"Cook:Enter:Second", "Second:Enter:Cook", "Cook:Stay:First", "First:Stay:Cook"}));
  Destroy(first->node());
  Steps(1);
  Events got = Take();
  EXPECT_NE(std::find(got.begin(), got.end(), "Cook:Exit:First"), got.end());
  Steps(1);
  EXPECT_EQ(Take(), (Events{"Cook:Stay:Second", "Second:Stay:Cook"}));
}

// Bodies and volumes that move only within their grid cells (2 units), or
// stand still for many steps: every step still tells the truth about each
// pair, whichever side moved, stopped or went.
TEST_F(TriggerTest, PairsWithinTheSameCellsFollowEitherSide) {
  using Act = std::function<void(CharacterController*, BoxCollider*)>;
  auto padTo = [](Vector3 p) { return [p](CharacterController*, BoxCollider* pad) { pad->node()->SetPosition(p); }; };
  auto bodyTo = [](Vector3 p) { return [p](CharacterController* b, BoxCollider*) { b->node()->SetPosition(p); }; };
  struct Case {
    const char* name;
    Vector3 body, pad;  // apart, in the same cells
    Act meet, part;
    Events parted;
  };
  const Case cases[] = {
      {"volume moves onto a still body",
       {0, 0, 0},
       {1.5f, 1, 0},
       padTo({0.3f, 1, 0}),
       padTo({1.5f, 1, 0}),
       {"Cook:Exit:Pad", "Pad:Exit:Cook"}},
      {"body moves into a still volume",
       {-1.4f, 0, 0},
       {-0.4f, 1, 0},
       bodyTo({-0.95f, 0, 0}),
       bodyTo({-1.4f, 0, 0}),
       {"Cook:Exit:Pad", "Pad:Exit:Cook"}},
      {"volume switched off",
       {0, 0, 0},
       {1.5f, 1, 0},
       padTo({0.3f, 1, 0}),
       [](CharacterController*, BoxCollider* pad) { pad->SetEnabled(false); },
       {"Cook:Exit:Pad", "Pad:Exit:Cook"}},
      {"body switched off",
       {-1.4f, 0, 0},
       {-0.4f, 1, 0},
       bodyTo({-0.95f, 0, 0}),
       [](CharacterController* b, BoxCollider*) { b->SetEnabled(false); },
       {"Cook:Exit:Pad", "Pad:Exit:Cook"}},
      {"volume destroyed",
       {0, 0, 0},
       {1.5f, 1, 0},
       padTo({0.3f, 1, 0}),
       [](CharacterController*, BoxCollider* pad) { Destroy(pad->node()); },
       {"Cook:Exit:Pad"}},
      {"body destroyed",
       {-1.4f, 0, 0},
       {-0.4f, 1, 0},
       bodyTo({-0.95f, 0, 0}),
       [](CharacterController* b, BoxCollider*) { Destroy(b->node()); },
       {"Pad:Exit:Cook"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    log.clear();
    auto* pad = e.activeScene().CreateNode("Pad")->AddComponent<BoxCollider>();
    pad->size = {0.5f, 0.5f, 0.5f};
    pad->isTrigger = true;
    pad->node()->SetPosition(c.pad);
    pad->node()->AddComponent<TriggerJournal>(&log);
    auto* body = e.activeScene().CreateNode("Cook")->AddComponent<CharacterController>();
    body->center = {0, 1, 0};
    body->node()->SetPosition(c.body);
    body->node()->AddComponent<TriggerJournal>(&log);
    for (int i = 0; i < 3; ++i) e.Frame(Time::kFixedStep);
    ASSERT_TRUE(Take().empty());

    c.meet(body, pad);
    e.Frame(Time::kFixedStep);
    EXPECT_EQ(Take(), (Events{"Cook:Enter:Pad", "Pad:Enter:Cook"}));
    // Neither side moves any more: the pair stays, step after step.
    for (int i = 0; i < 3; ++i) {
      e.Frame(Time::kFixedStep);
      EXPECT_EQ(Take(), (Events{"Cook:Stay:Pad", "Pad:Stay:Cook"})) << "still step " << i;
    }
    c.part(body, pad);
    e.Frame(Time::kFixedStep);
    EXPECT_EQ(Take(), c.parted);
    for (int i = 0; i < 2; ++i) e.Frame(Time::kFixedStep);
    EXPECT_TRUE(Take().empty());
  }
}

// A side where nothing heard stays starts hearing them as soon as a component
// that does is added, while the pair goes on staying.
TEST_F(TriggerTest, StaysReachAHearerAddedWhileInside) {
  auto* pad = Box("Pad", {0, 0, 0}, {2, 2, 2}, true);
  auto* w = Walker("Cook", {0.5f, 0, 0}, false);
  Steps(3);
  EXPECT_TRUE(Take().empty());
  w->node()->AddComponent<TriggerJournal>(&log);
  Steps(1);
  EXPECT_EQ(Take(), (Events{"Cook:Stay:Pad"}));
  pad->node()->AddComponent<TriggerJournal>(&log);
  Steps(2);
  EXPECT_EQ(Take(), (Events{"Cook:Stay:Pad", "Pad:Stay:Cook", "Cook:Stay:Pad", "Pad:Stay:Cook"}));
}
