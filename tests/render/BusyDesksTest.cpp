#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "OffscreenScene.h"
#include "floor/DeskWorld.h"
#include "game/ScreenDump.h"
#include "platform/engine/Input.h"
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
    // The avatar waits among the desks without dancing (the camera would sway);
    // no tutorial tip covers the lower desks' bubbles.
    game().canDance = false;
    DropTutorial();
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
    EXPECT_GT(c.x, 0.65f) << "desk " << i;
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

// The dump's screen section says where the game drew what floats over the
// world: each order bubble's white is under its rectangle, each station
// label's text on its dark plate; and where nothing is drawn (headless, the
// screen laid out for the same size) the rectangles are the same.
TEST_F(BusyDesksTest, TheScreenSectionIsWhereTheFrameShowsItsBubblesAndLabels) {
  player().node()->SetPosition(map().node()->TransformPoint({-0.5f, 0, -6.0f}));
  for (size_t i = 0; i < 4; ++i)
    ASSERT_TRUE(StepUntil([&] { return DeskAt(i).state == DeskState::eatting; }, 40)) << "desk " << i;
  Run(1.0);
  Shot("screen_section");
  const nlohmann::json drawn = ScreenDump(gm());
  auto pixel = [&](double x, double y) { return At({static_cast<float>(x), static_cast<float>(kH - y)}); };
  int bubbles = 0, labels = 0;
  for (const auto& item : drawn["items"]) {
    const auto& r = item["rect"];  // x, y from the top left, w, h
    double x = r[0], y = r[1], w = r[2], h = r[3];
    if (item["kind"] == "bubble") {
      ++bubbles;
      pm::Vector3 edge = pixel(x + 5, y + h * 0.5);
      EXPECT_GT(edge.x + edge.y + edge.z, 2.6f) << "the white of " << item.dump();
    } else if (item["kind"] == "text" && item["name"].get<std::string>().find("TipUINode") != std::string::npos) {
      ++labels;
      pm::Vector3 plate = pixel(x - 4, y + h * 0.5), letter = pixel(x + w * 0.5, y + h * 0.5);
      EXPECT_LT(plate.x + plate.y + plate.z, 1.5f) << "the plate beside " << item.dump();
      EXPECT_GT((letter - plate).x + (letter - plate).y, 0.0f) << "lighter letters on it: " << item.dump();
    }
  }
  EXPECT_EQ(bubbles, 4);
  EXPECT_GE(labels, 1);
  // The same frame laid out where nothing is drawn.
  engine->SetDrawing(false);
  engine->SetScreenLayout(true);
  Run(1.0 / 60);
  const nlohmann::json laidOut = ScreenDump(gm());
  ASSERT_EQ(laidOut["items"].size(), drawn["items"].size());
  for (size_t k = 0; k < drawn["items"].size(); ++k) {
    const auto &a = drawn["items"][k], &b = laidOut["items"][k];
    EXPECT_EQ(a["name"], b["name"]);
    EXPECT_EQ(a["text"], b["text"]);
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a["rect"][c].get<double>(), b["rect"][c].get<double>(), 0.5) << a.dump();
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
