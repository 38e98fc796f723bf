/*
 * Plays through the seller's dialog on the game scene by putting the avatar in his talk volume and
 * letting time run. Contact starts a camera zoom, then his line is typed out, and after a pause
 * the buttons appear; refusing, or a purchase that succeeds, closes the dialog and brings the
 * normal interface back. The waits are built mostly from the seller's own timing constants, so
 * each check falls in a known phase. His tune is tested separately, by distance alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameTerms.h"
#include "core/SceneWorld.h"
#include "core/ToastUI.h"
#include "floor/NoADSeller.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace {

// The no-ads seller on the shipped second map.
class SellerTest : public SceneWorld {
 protected:
  // The base set-up has to come first, since StartGame works on the world it prepares. Levels
  // count from zero, so 1 is the second map.
  void SetUp() override {
    SceneWorld::SetUp();
    StartGame([&] { user().NowLevel = 1; });
    Run(4);  // the camera introduction is over
  }
  NoADSeller& seller() { return *map().noADSeller; }
  pm::Node* Volume() { return seller().node()->Find("Talk"); }
  // The avatar walks (is put) into his volume.
  void WalkIn() {
    player().node()->SetPosition(Volume()->position() - pm::Vector3(0, 0.5f, 0));
    Steps(2);
  }
  std::string Line() { return pm::Services::Get().localization->Get(GameTerms::sellerSay); }
};

// Follows one visit in order: the zoom, the typing, the pause, the buttons and a refusal. Each
// wait adds a small margin to pass the end of its phase.
TEST_F(SellerTest, WalkingUpToHimZoomsTypesHisLineAndThenOffersTheButtons) {
  ASSERT_TRUE(seller().node()->activeSelf());
  WalkIn();
  EXPECT_TRUE(seller().isShowing);
  EXPECT_FALSE(gm().AllUI->activeSelf());
  EXPECT_FALSE(player().canMove);
  EXPECT_LT(pm::Vec::Distance(player().node()->position(), seller().playerGo->position()), 0.2f);
  pm::Camera* close = seller().camNode.get();
  EXPECT_TRUE(close->node()->activeInHierarchy());
  EXPECT_FALSE(gm().NoADUI->activeSelf());  // during the zoom
  Run(NoADSeller::kZoomTime + 0.05);
  EXPECT_NEAR(close->fieldOfView, NoADSeller::kCloseFieldOfView, 0.5f);
  EXPECT_TRUE(gm().NoADUI->activeSelf());
  Run(NoADSeller::kTypeTime / 2);
  std::string half = gm().msg->text;
  EXPECT_FALSE(half.empty());
  EXPECT_LT(half.size(), Line().size());
  // Searching backwards from position 0 can match only at the very start, so this proves that the
  // text typed so far is a prefix of the whole line.
  EXPECT_EQ(Line().rfind(half, 0), 0u);
  EXPECT_FALSE(gm().buttonNode->activeSelf());
  Run(NoADSeller::kTypeTime / 2 + 0.1);
  EXPECT_EQ(gm().msg->text, Line());
  // The line is complete, but the buttons still have their delay to wait out.
  EXPECT_FALSE(gm().buttonNode->activeSelf());
  Run(NoADSeller::kButtonsDelay + NoADSeller::kButtonsPop + 0.1);
  EXPECT_TRUE(gm().buttonNode->activeSelf());
  EXPECT_NEAR(gm().buttonNode->localScale().x, 1, 1e-3);
  gm().NoClick();
  EXPECT_FALSE(seller().isShowing);
  EXPECT_TRUE(gm().AllUI->activeSelf());
  EXPECT_FALSE(gm().NoADUI->activeSelf());
  EXPECT_FALSE(close->node()->activeInHierarchy());
}

// Put at his side the avatar is in his volume again (its controller goes off
// and on): the dialog that runs must not start over.
TEST_F(SellerTest, ComingIntoHisVolumeAgainWhileHeTalksIsIgnored) {
  WalkIn();
  Run(NoADSeller::kZoomTime + 1.5);
  std::string typed = gm().msg->text;
  ASSERT_FALSE(typed.empty());
  // A second start is tried in two ways: by this direct call, and by moving five units out of the
  // volume and walking in again.
  seller().OpenTalkUI();
  player().node()->SetPosition(player().node()->position() + pm::Vector3(5, 0, 0));
  Steps(2);
  WalkIn();
  EXPECT_EQ(gm().msg->text.rfind(typed, 0), 0u) << "the line was not started again";
  EXPECT_TRUE(gm().NoADUI->activeSelf());
  // Waits only for the typing that was left after the first 1.5 seconds. A dialog that had started
  // over would still be zooming or typing here, and the full line would not be there.
  Run(NoADSeller::kTypeTime - 1.5 + 0.1);
  EXPECT_EQ(gm().msg->text, Line());
  Run(NoADSeller::kButtonsDelay + NoADSeller::kButtonsPop + 0.1);
  EXPECT_TRUE(gm().buttonNode->activeSelf());
}

TEST_F(SellerTest, AcceptingBuysTheModeClosesTheTalkAndTheSellerLeaves) {
  WalkIn();
  Run(4.5);
  shop().behaviour = pm::StoreBehaviour::Fail;
  gm().YesClick();
  // The store answers after purchaseSeconds, so the result can be checked only once that time has
  // passed.
  Run(shop().purchaseSeconds + 0.2);
  EXPECT_FALSE(user().isNoAD);
  EXPECT_TRUE(seller().isShowing) << "a failed purchase leaves the dialog open";
  EXPECT_EQ(ToastTexts().back(), pm::Services::Get().localization->Get(GameTerms::buyFailed));
  shop().behaviour = pm::StoreBehaviour::Ok;
  gm().YesClick();
  Run(shop().purchaseSeconds + 0.2);
  EXPECT_TRUE(user().isNoAD);
  EXPECT_FALSE(seller().isShowing);
  EXPECT_TRUE(gm().AllUI->activeSelf());
  EXPECT_EQ(ToastTexts().back(), pm::Services::Get().localization->Get(GameTerms::buySuccess));
  // The dialog closes with the purchase, but the seller's own node is checked one step later, once
  // the scene has had an update with the mode owned.
  Steps(1);
  EXPECT_FALSE(seller().node()->activeSelf());
}

// The two volumes cross over with distance: at 2 only his tune sounds, at 6.5 both are at half,
// and at 12 his tune is silent. Dancing is barred at the two nearer distances and allowed at the
// far one.
TEST_F(SellerTest, HisTuneTakesOverFromTheMusicNearHim) {
  pm::AudioSource* tune = seller().source.get();
  ASSERT_NE(tune, nullptr);
  pm::Vector3 at = seller().node()->position();
  // A unit vector from him towards the avatar, so multiplying it by a distance puts the avatar
  // exactly that far away.
  pm::Vector3 away = pm::Vec::Normalized(player().node()->position() - at);
  struct Case {
    float distance, tune, music;
    bool dance;
  } cases[] = {{2, 1, 0, false}, {6.5f, 0.5f, 0.5f, false}, {12, 0, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    // Back to full for each case, as the one before may have turned the music down.
    gm().SetMusicVolume(1);
    player().node()->SetPosition(at + away * c.distance);
    Steps(2);
    EXPECT_NEAR(tune->volume(), c.tune, 0.02f);
    // The music is compared only within disMax; for a case at or beyond it the expected value in
    // the table is not used.
    if (c.distance < seller().disMax) EXPECT_NEAR(gm().bgm->volume(), c.music, 0.02f);
    EXPECT_EQ(game().canDance, c.dance);
  }
  // Music off: he is silent and leaves the music alone.
  user().setData->music = false;
  // With the music on, a distance of 2 would bring this down to 0, so an unchanged 0.7 shows that
  // he no longer touches it.
  gm().SetMusicVolume(0.7f);
  player().node()->SetPosition(at + away * 2.0f);
  Steps(2);
  EXPECT_EQ(tune->volume(), 0);
  EXPECT_NEAR(gm().bgm->volume(), 0.7f, 1e-4);
}

}  // namespace
