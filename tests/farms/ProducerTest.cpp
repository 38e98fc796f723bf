// Producers: crops regrowing, fed chickens and fish eating before they can
// be caught, free-range chickens growing while left alone, fleeing, walls,
// resets and sounds.
#include <gtest/gtest.h>

#include "FarmWorld.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"

namespace {

using namespace farmtest;
using K = AllGoodsKind;

// The avatar and the animals are both moved by tests, so distances are kept relative: AvatarAt
// places the avatar from the animal's present position and has to be called again after each step
// if the animal moves. All the tests here run on farms built in JSON rather than on a real map.
class ProducerTest : public FarmWorld {
 protected:
  // Keeps the avatar this far from `n` (along -z), as it would stand there.
  void AvatarAt(const pm::Node& n, float distance) { PutAvatar(n.position() + pm::Vector3(0, 0, -distance)); }
  // Both points are copies, so flattening them leaves the caller's values alone. Height is dropped
  // because only the place on the floor counts.
  static float Flat(pm::Vector3 a, pm::Vector3 b) {
    a.y = b.y = 0;
    return pm::Vec::Distance(a, b);
  }
  // Steps until `done` holds or `seconds` pass; the seconds it took.
  float Until(const std::function<bool()>& done, float seconds) {
    // A condition that already holds gives 0 without a step. A time-out gives at least `seconds`,
    // which is why callers can detect it by asserting that the result is below the limit they
    // passed.
    float t = 0;
    while (!done() && t < seconds) {
      Steps(1);
      t += pm::Time::kFixedStep;
    }
    return t;
  }
};

// ---------------------------------------------------------------- crops

TEST_F(ProducerTest, AHarvestedCropIsGoneForItsBornTimeThenPopsUp) {
  StartOn(FarmMap({CropFarm(2)}));
  auto& field = FarmAt<FarmForWheat>(0);
  auto& crop = Item<FarmItemForWheat>(field, 0);
  // The regrowth time is read from the game's own configuration, so the test keeps working when
  // the balance changes.
  float bornTime = game().matter->WheatFarmConfig[0].BornTime;
  Steps(2);
  ASSERT_TRUE(crop.isReady);
  Goods* item = crop.TakeOne();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->kind, K::wheat);
  EXPECT_LT(pm::Vec::Distance(item->node()->position(), crop.node()->position()), 1e-4f);
  EXPECT_EQ(crop.TakeOne(), nullptr) << "one item per harvest";
  Steps(1);
  EXPECT_FLOAT_EQ(crop.node()->localScale().x, 0.0f);
  // No separate time-out check is needed: if the crop never came back, this would return about
  // bornTime + 1 and miss the 0.05 tolerance below. That tolerance also takes in the single step
  // already run since the harvest.
  float regrew = Until([&] { return crop.isReady; }, bornTime + 1);
  EXPECT_NEAR(regrew, bornTime, 0.05f);
  // The crop counts as ready before it has its full size. A quarter of a second in, its scale must
  // lie strictly between nothing and full, and by 0.55 s it must have reached exactly 1.
  Run(0.25);
  float mid = crop.node()->localScale().x;
  EXPECT_GT(mid, 0.05f);
  EXPECT_LT(mid, 1.0f);
  Run(0.3);
  EXPECT_FLOAT_EQ(crop.node()->localScale().x, 1.0f);
  EXPECT_TRUE(Item<FarmItemForWheat>(field, 1).isReady) << "the other crop was never taken";
}

// ---------------------------------------------------------------- fed chickens

class PenTest : public ProducerTest {
 protected:
  void SetUp() override {
    ProducerTest::SetUp();
    // The configuration is changed in the prepare callback, once the asset is loaded, so the
    // numbers are in place for the test. One usable chicken and one second of feeding keep the
    // timings below easy to work out.
    StartOn(FarmMap({ChickenFarm(1)}), [&] {
      auto& levels = game().matter->ChickenFarmConfig;
      levels[0].canUseNum = 1;
      levels[0].BornTime = 1;
    });
  }
  FarmForChicken& pen() { return FarmAt<FarmForChicken>(0); }
  FarmItemForChicken& chicken() { return Item<FarmItemForChicken>(pen(), 0); }
  pm::Node& spot() { return *pen().allEatPos[0]; }
  // A fence 1.5 ahead of the chicken, which faces it and means to keep its heading.
  void FenceAhead() {
    // The fence is 0.2 thick, so its near face is 1.4 ahead. Both the rotation and TargetRot are
    // set to identity, which faces +z; with only the rotation set, the chicken would start turning
    // towards its old heading and away from the fence.
    pm::Node* n = chicken().node();
    pm::Node* wall = engine->activeScene().CreateNode("Fence");
    wall->tag = "Wall";
    wall->SetPosition(n->position() + pm::Vector3(0, 0, 1.5f));
    wall->AddComponent<pm::BoxCollider>()->size = {4, 2, 0.2f};
    n->SetRotation(pm::Quat::Identity());
    chicken().TargetRot = pm::Quat::Identity();
  }
};

TEST_F(PenTest, WithoutFeedAChickenNeverGrows) {
  // Fifteen seconds is fifteen times the BornTime set above, so time alone would have been more
  // than enough if feed were not required.
  Run(15);
  EXPECT_FALSE(chicken().isReady);
  EXPECT_TRUE(chicken().SmallChickenAni->node()->activeSelf());
  EXPECT_FALSE(chicken().BigChickenAni->node()->activeSelf());
  EXPECT_FLOAT_EQ(chicken().MaxSpeed, Chicken::kSmallSpeed);
}

TEST_F(PenTest, WithFeedItWalksToItsSpotPecksEatsTheTopItemAndIsBig) {
  Feed(pen(), K::Orange, 2);
  // A handle is taken rather than a pointer because the item is destroyed when eaten; the handle
  // then tests false, which shows that the newest item went and not the older one.
  pm::Handle<pm::Node> top = pen().rawGoods.back()->node()->handle();
  // The chicken starts at (2, 2) and its spot is at (0, -2), about 4.5 units apart, so ten seconds
  // leaves ample time for the walk.
  float arrived = Until([&] { return chicken().ani_Eat; }, 10);
  ASSERT_LT(arrived, 10.0f) << "never reached its eating spot";
  EXPECT_LT(Flat(chicken().node()->position(), spot().position()), FarmItemForChicken::kAtSpot);
  Steps(1);
  EXPECT_TRUE(chicken().SmallChickenAni->GetBool("Eat")) << "its model pecks";
  EXPECT_FALSE(chicken().isReady);
  float pecked = Until([&] { return chicken().isReady; }, 3);
  // One step of pecking was already spent on the model check, so just under the full second of
  // BornTime remains.
  EXPECT_NEAR(pecked, 1.0f - pm::Time::kFixedStep, 0.05f);
  Steps(1);
  EXPECT_FALSE(top) << "it ate the newest item";
  EXPECT_EQ(pen().rawGoods.size(), 1u);
  EXPECT_TRUE(chicken().BigChickenAni->node()->activeSelf());
  EXPECT_FALSE(chicken().SmallChickenAni->node()->activeSelf());
  EXPECT_FLOAT_EQ(chicken().MaxSpeed, Chicken::kBigSpeed);
  // Ready, it eats no more.
  Run(3);
  EXPECT_EQ(pen().rawGoods.size(), 1u);
}

// Three ranges are told apart: at 2 units the chicken runs, at 4 it walks away, and at 8 it takes
// no notice and may eat. The speed and growth checks apply only to the rows in which it flees.
TEST_F(PenTest, TheAvatarNearbyMakesItFleeAndStopsItsFeeding) {
  struct Case {
    float distance;
    float speed;
    bool canEat;
  } cases[] = {{4, Chicken::kWalk, false}, {2, Chicken::kRun, false}, {8, Chicken::kWalk, true}};
  Feed(pen(), K::Orange, 3);
  for (const auto& c : cases) {
    SCOPED_TRACE("avatar " + std::to_string(c.distance) + " away");
    // A half-grown timer makes both faults visible: growth would raise it above 0.5 and a reset
    // would bring it to 0.
    chicken().eatTimer = 0.5f;
    for (int i = 0; i < 20; ++i) {
      // The avatar is moved along with the chicken on each step; standing still, it would soon be
      // left behind and the distance under test would no longer hold.
      AvatarAt(*chicken().node(), c.distance);
      Steps(1);
    }
    EXPECT_EQ(chicken().canEat, c.canEat);
    if (!c.canEat) {
      EXPECT_FLOAT_EQ(chicken().ani_Speed, c.speed);
      EXPECT_FLOAT_EQ(chicken().eatTimer, 0.5f) << "no growth while it flees";
      EXPECT_EQ(pen().rawGoods.size(), 3u);
    }
  }
}

TEST_F(PenTest, AChickenThatLeavesItsPenIsBackAtItsSpotATenthOfASecondLater) {
  // These steps let the pen's trigger register the chicken inside, since leaving can only be
  // reported for something that was there. The pen reaches 5 units from its centre, so (20, 20) is
  // well outside.
  Steps(2);
  chicken().node()->SetPosition({20, 0, 20});
  Steps(2);
  EXPECT_FALSE(chicken().node()->activeSelf());
  Run(0.1);
  EXPECT_TRUE(chicken().node()->activeSelf());
  EXPECT_LT(Flat(chicken().node()->position(), spot().position()), 0.1f);
  EXPECT_TRUE(chicken().controller->enabled());
  // Back inside, it stays out of trouble.
  Run(1);
  EXPECT_TRUE(chicken().node()->activeSelf());
}

TEST_F(PenTest, ACaughtChickenGivesAChickenAndGoesBackToItsSpotSmall) {
  Feed(pen(), K::Orange, 1);
  ASSERT_LT(Until([&] { return chicken().isReady; }, 12), 12.0f);
  EXPECT_EQ(chicken().TakeOne()->kind, K::chicken);
  EXPECT_FALSE(chicken().isReady);
  EXPECT_FLOAT_EQ(chicken().eatTimer, 0);
  EXPECT_FALSE(chicken().node()->activeSelf());
  // Being caught resets everything at once: readiness, feed timer, visibility and the burst of
  // feathers. The second TakeOne comes while the chicken is still switched off and must yield
  // nothing.
  EXPECT_EQ(chicken().eff->particleCount(), Chicken::kTakenParticles);
  EXPECT_EQ(chicken().TakeOne(), nullptr);
  Run(0.15);
  EXPECT_TRUE(chicken().node()->activeSelf());
  EXPECT_LT(Flat(chicken().node()->position(), spot().position()), 0.1f);
}

TEST_F(PenTest, AWallAheadTurnsItAround) {
  pm::Node* n = chicken().node();
  FenceAhead();
  // With the flag set and the timer at zero the chicken may choose a new heading on the very next
  // step, so one step is enough to see its reaction.
  chicken().canChangeAngle = true;
  chicken().canChangeAngleTimer = 0;
  Steps(1);
  pm::Vector3 heading = chicken().TargetRot * pm::Vec::forward;
  // Straight back is z = -1. Turned 20 degrees to either side, z is -cos 20, about -0.94, so the
  // limit of -0.9 admits the whole spread.
  EXPECT_LT(heading.z, -0.9f) << "straight away from the wall, give or take 20 degrees";
  EXPECT_NEAR(heading.y, 0, 1e-4f);
  EXPECT_FALSE(chicken().canChangeAngle);
  // It turns over the next steps, a tenth of the way each.
  Run(1);
  EXPECT_LT((n->rotation() * pm::Vec::forward).z, 0);
}

TEST_F(PenTest, AWallSeenDuringTheHalfSecondAfterAFlightTurnsItTheStepItEnds) {
  FenceAhead();
  chicken().canChangeAngle = false;
  // This is the state a flight leaves behind, with 0.1 s of the wait still to run. The fence is
  // already ahead, so the only thing holding the turn back is the timer.
  chicken().canChangeAngleTimer = 0.1f;
  auto headingZ = [&] { return (chicken().TargetRot * pm::Vec::forward).z; };
  float took = Until([&] { return headingZ() < 0; }, 1);
  // The timer runs out in 0.1 s and the flag comes back the step after.
  EXPECT_GT(took, 0.1f - 1e-4f) << "no flight while the last one's half second runs";
  // Two steps are allowed for the flag to return and the turn to follow, and half a step more for
  // rounding in the summed time.
  EXPECT_LT(took, 0.1f + 2.5f * pm::Time::kFixedStep) << "the wall is still ahead the step it may flee";
  EXPECT_LT(headingZ(), -0.9f);
}

TEST_F(PenTest, ItClucksOnlyWithMusicOnAndNotTooOften) {
  auto& played = pm::Audio::nullBackend()->played;
  // Sounds played while the game started are skipped by counting from here. The backend may drop
  // old entries, so the counter also checks that each one it needs is still kept.
  size_t from = played.count();
  auto clucks = [&] {
    int n = 0;
    for (size_t i = from; i < played.count(); ++i) {
      const auto* sound = played.at(i);
      EXPECT_NE(sound, nullptr) << "sound " << i << " is no longer kept";
      n += sound && sound->clip == "SmallChickenWalkAudio";
    }
    return n;
  };
  auto scare = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      AvatarAt(*chicken().node(), 2);
      Steps(1);
    }
  };
  user().setData->music = false;
  scare(100);
  EXPECT_EQ(clucks(), 0);
  user().setData->music = true;
  // The very first step with music on must cluck, so the silent fright before it may not have left
  // a waiting time running.
  scare(1);
  EXPECT_EQ(clucks(), 1);
  EXPECT_EQ(chicken().audioSource->clip, game().matter->SmallChickenWalkAudio.clip);
  EXPECT_GE(chicken().canChangeAudioTimer, 0.5f);
  EXPECT_LE(chicken().canChangeAudioTimer, 1.0f);
  // Two seconds of fright: a new sound every half to whole second at most.
  scare(100);
  // The wait between clucks is 0.5 to 1 s. Over two seconds, counting the one already heard, waits
  // of a full second give 3 clucks and waits of half a second give 5.
  EXPECT_GE(clucks(), 3);
  EXPECT_LE(clucks(), 5);
}

// ---------------------------------------------------------------- free-range chickens

class RunTest : public ProducerTest {
 protected:
  void SetUp() override {
    ProducerTest::SetUp();
    // The third argument makes the chicken free-range. Such a farm gets no tray, so the slot count
    // has no effect and growth depends on time alone, here two seconds.
    StartOn(FarmMap({ChickenFarm(1, 4, true)}), [&] {
      auto& levels = game().matter->ChickenFarmConfig;
      levels[0].canUseNum = 1;
      levels[0].BornTime = 2;
    });
  }
  FarmItemForAutoChicken& chicken() { return Item<FarmItemForAutoChicken>(FarmAt<FarmForAutoChicken>(0), 0); }
};

TEST_F(RunTest, ReadyOnItsFirstQuietStepAndGrowthPausesWhileTheAvatarIsNear) {
  EXPECT_TRUE(chicken().isReady) << "ready on the first step without fleeing";
  Goods* item = chicken().TakeOne();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->kind, K::chicken);
  pm::Vector3 caught = chicken().node()->position();
  EXPECT_TRUE(chicken().node()->activeSelf()) << "it stays where it was caught";
  EXPECT_LT(Flat(item->node()->position(), caught), 1e-4f);
  Steps(1);
  EXPECT_TRUE(chicken().SmallChickenAni->node()->activeSelf());
  // Four units away keeps it fleeing at half speed, and it does not grow.
  AvatarAt(*chicken().node(), 4);
  // One step passes before the timer is read, so that the chicken has noticed the avatar and
  // growth has already stopped. The 150 steps that follow last 3 s, longer than the whole BornTime
  // of 2 s.
  Steps(1);
  float grown = chicken().eatTimer;
  for (int i = 0; i < 150; ++i) {
    AvatarAt(*chicken().node(), 4);
    Steps(1);
  }
  EXPECT_FALSE(chicken().isReady);
  EXPECT_FALSE(chicken().canEat);
  EXPECT_FLOAT_EQ(chicken().ani_Speed, Chicken::kWalk);
  EXPECT_FLOAT_EQ(chicken().eatTimer, grown);
  PutAvatar({0, 0, -25});
  EXPECT_NEAR(Until([&] { return chicken().isReady; }, 5), 2.0f, 0.1f);
}

TEST_F(RunTest, OutOfItsRunItIsBackAtItsSpawnAtOnceAndStaysThere) {
  pm::Vector3 spawn = chicken().lastPos;
  Steps(2);
  chicken().node()->SetPosition({30, 0, 30});
  Steps(2);
  EXPECT_TRUE(chicken().node()->activeSelf());
  EXPECT_LT(Flat(chicken().node()->position(), spawn), 0.2f);
  // The chicken is made to run with a long idle timer, so that it does not choose to rest. If it
  // were sent back on each step it could not get 0.3 away from its spawn.
  chicken().ani_Speed = Chicken::kRun;
  chicken().ani_Eat = false;
  chicken().idleStateTimer = 100;
  Steps(10);
  EXPECT_GT(Flat(chicken().node()->position(), spawn), 0.3f);
}

TEST_F(ProducerTest, AFreeRangeChickenThatStrayedIntoTheNextRunSettlesBackInItsOwn) {
  // Its run, and a neighbour's overlapping its edge: the chicken strays out of
  // its own into the other.
  json run = ChickenFarm(1, 4, true);
  // The chicken's own run ends at x = 5. The neighbour spans 4.5 to 12.5 and carries the same tag,
  // so the tag alone cannot tell the chicken that it is in the wrong run.
  run["children"].push_back(
      N("NextRun", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {8, 2, 10}}, {"center", {0, 1, 0}}}},
        json::array(), {{"tag", "ChickenCanMove"}, {"position", {8.5, 0, 0}}}));
  StartOn(FarmMap({run}), [&] { game().matter->ChickenFarmConfig[0].canUseNum = 1; });
  auto& chicken = Item<FarmItemForAutoChicken>(FarmAt<FarmForAutoChicken>(0), 0);
  pm::Vector3 spawn = chicken.lastPos;
  Steps(2);
  // The spawn is at x = 2, so this puts the chicken at x = 9, outside its own run but inside the
  // neighbour's.
  chicken.node()->SetPosition(spawn + pm::Vector3(7, 0, 0));
  Steps(3);
  EXPECT_LT(Flat(chicken.node()->position(), spawn), 0.2f);
  // Being switched off and on while in its run makes the run report an exit;
  // that does not send it back again and again.
  chicken.ani_Speed = Chicken::kRun;
  chicken.ani_Eat = false;
  chicken.idleStateTimer = 100;
  Steps(10);
  EXPECT_GT(Flat(chicken.node()->position(), spawn), 0.3f);
}

// ---------------------------------------------------------------- fish

class PondTest : public ProducerTest {
 protected:
  void SetUp() override {
    ProducerTest::SetUp();
    // The fish starts exactly on its return spot, (0, -2), so the tests can compare it with that
    // spot before it has ever moved.
    StartOn(FarmMap({FishFarm(1)}), [&] {
      auto& levels = game().matter->FishFarmConfig;
      levels[0].canUseNum = 1;
      levels[0].BornTime = 1;
    });
  }
  FarmForFish& pond() { return FarmAt<FarmForFish>(0); }
  FarmItemForFish& fish() { return Item<FarmItemForFish>(pond(), 0); }
};

TEST_F(PondTest, AFishIsUnseenUntilItHasEatenThenSwimsAndFleesTheAvatar) {
  Run(3);
  EXPECT_FALSE(fish().isReady);
  EXPECT_FLOAT_EQ(fish().node()->localScale().x, 0.0f);
  pm::Vector3 still = fish().node()->position();
  EXPECT_LT(Flat(still, pond().allEatPos[0]->position()), 1e-3f) << "an unseen fish does not swim";
  Feed(pond(), K::wheat, 2);
  EXPECT_NEAR(Until([&] { return fish().isReady; }, 3), 0.8f, 0.1f);  // 1 s of feed, 0.2 of it in Feed
  EXPECT_EQ(pond().rawGoods.size(), 1u);
  Steps(1);
  EXPECT_FLOAT_EQ(fish().node()->localScale().x, 1.0f);
  Run(0.5);
  EXPECT_GT(Flat(fish().node()->position(), still), 0.2f) << "it swims";
  // The avatar within 5 units: it heads away.
  fish().canChangeAngle = true;
  fish().canChangeAngleTimer = 0;
  // The avatar stands on the -z side, so heading away means a forward vector close to +z.
  AvatarAt(*fish().node(), 4.5f);
  Steps(1);
  pm::Vector3 away = fish().TargetRot * pm::Vec::forward;
  EXPECT_GT(away.z, 0.9f);
}

TEST_F(PondTest, ACaughtFishOrOneThatLeftThePondComesBackAtItsSpotUnseen) {
  Feed(pond(), K::wheat, 1);
  ASSERT_LT(Until([&] { return fish().isReady; }, 3), 3.0f);
  EXPECT_EQ(fish().TakeOne()->kind, K::Fish);
  EXPECT_FALSE(fish().node()->activeSelf());
  Run(0.15);
  EXPECT_TRUE(fish().node()->activeSelf());
  EXPECT_LT(Flat(fish().node()->position(), pond().allEatPos[0]->position()), 0.1f);
  EXPECT_FALSE(fish().isReady);
  Steps(1);
  EXPECT_FLOAT_EQ(fish().node()->localScale().x, 0.0f);
  // The fish has not eaten since it was caught, so this shows that leaving the pond brings back an
  // unready fish as well.
  fish().node()->SetPosition({40, 0, 40});
  Steps(2);
  EXPECT_FALSE(fish().node()->activeSelf());
  Run(0.15);
  EXPECT_LT(Flat(fish().node()->position(), pond().allEatPos[0]->position()), 0.1f);
}

}  // namespace
