#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "OffscreenScene.h"
#include "floor/DeskWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace {

// Desks drawn offscreen.
class OffscreenDesks : public OffscreenScene<DeskWorld, 540, 960> {
 protected:
  // Draws the current frame; writes it when asked to.
  void Shot(const std::string& name) {
    Run(1.0 / 60);
    Draw(name);
  }
  pm::Vector2 ScreenOf(const pm::Vector3& world) { return pm::RectTransform::WorldToScreenPoint(*gm().mainCam, world); }
  Desk& DeskAt(size_t i) { return *map().desks[i]; }
};

// The first map with every desk open: guests walking in and seated, their
// order bubbles, bills lying on the tables.
class BusyDesksTest : public OffscreenDesks {
 protected:
  void SetUp() override {
    OffscreenDesks::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    StartGame([this] {
      const Matter& m = *game().matter;
      MapLevelData& L = user().allMapLevelData[0];
      L.unlockData.allMachineUnlockPay[0] = m.CheckUnlockPay(0, UnlockKind::Machine, 0);
      for (int j = 0; j < 4; ++j)
        L.unlockData.allDeskUnlockPay[static_cast<size_t>(j)] = m.CheckUnlockPay(0, UnlockKind::Desk, j);
      user().teachData.Teach_8 = true;
      user().isNoAD = true;
    });
    // The avatar waits among the desks without dancing (the camera would sway).
    game().canDance = false;
  }
};

TEST_F(BusyDesksTest, GuestsOrderBubblesAndBillsAreOnScreen) {
  // The avatar stands among the desks; the camera follows it there.
  player().node()->SetPosition(map().node()->TransformPoint({-0.5f, 0, -6.0f}));
  ASSERT_TRUE(StepUntil([&] { return DeskAt(3).node()->activeInHierarchy(); }, 2));
  Run(3.0);  // risen, the camera introduction over, the first guests on their way
  Shot("desks_walking_in");
  // Every party seated and ordering; the first two desks are served and eat up.
  for (size_t i = 0; i < 4; ++i)
    ASSERT_TRUE(StepUntil([&] { return DeskAt(i).state == DeskState::eatting; }, 30)) << "desk " << i;
  for (size_t i = 0; i < 2; ++i) ServeAll(DeskAt(i));
  for (size_t i = 0; i < 2; ++i)
    ASSERT_TRUE(StepUntil([&] { return DeskAt(i).state == DeskState::takeMoney; }, 30)) << "desk " << i;
  Run(1.0);  // the bills settle on the tables
  Shot("desks_busy");

  // The bills lie on the first two tables: gold where their coins are.
  for (size_t i = 0; i < 2; ++i) {
    pm::Vector3 c = At(ScreenOf(DeskAt(i).allCoin.front()->position() + pm::Vector3(0, 0.04f, 0)));
    EXPECT_GT(c.x, 0.7f) << "desk " << i;
    EXPECT_GT(c.y, 0.5f) << "desk " << i;
    EXPECT_LT(c.z, 0.45f) << "desk " << i;
  }
  // The other two still wait for food under their bubbles: the bubble's
  // white over the anchor, the dish's icon in it.
  for (size_t i = 2; i < 4; ++i) {
    DeskHeadUI& bubble = *DeskAt(i).headUI;
    ASSERT_TRUE(bubble.AllUINode->activeInHierarchy()) << "desk " << i;
    pm::Rect r = bubble.AllUINode->GetComponent<pm::RectTransform>()->GetScreenRect();
    pm::Vector3 edge = At({r.min().x + 6, r.center().y});
    EXPECT_GT(edge.x + edge.y + edge.z, 2.8f) << "desk " << i << ": the bubble's white";
    EXPECT_NEAR(r.center().x, ScreenOf(DeskAt(i).UINode->position()).x, 2.0f) << "desk " << i;
  }
}

// The VIP desk with its guest seated and ordering: the red carpet around the
// table and the bubble over it.
TEST_F(OffscreenDesks, TheVipDeskStandsOutWithItsGuest) {
  Start({.machinesOpen = {true, true}});
  game().canDance = false;
  player().node()->SetPosition(vip().node()->position() + pm::Vector3(0, 0, -3.5f));
  Run(4.5);  // the camera introduction
  vip().AddNPCTimer = 0;
  ASSERT_NO_FATAL_FAILURE(SeatParty(vip()));
  Run(1.0);
  Shot("vip_desk");
  pm::Vector3 carpet = At(ScreenOf(vip().node()->TransformPoint({-1.6f, 0.02f, -2.2f})));
  EXPECT_GT(carpet.x, 0.35f);
  EXPECT_LT(carpet.y, 0.2f);
  EXPECT_LT(carpet.z, 0.2f);
  EXPECT_TRUE(vip().headUI->AllUINode->activeInHierarchy());
}

}  // namespace
