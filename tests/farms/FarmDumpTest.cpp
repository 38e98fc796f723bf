// What the dump line says about the map's farms and their pads.
#include <gtest/gtest.h>

#include "FarmWorld.h"
#include "platform/engine/DumpRegistry.h"

namespace {

using namespace farmtest;

class FarmDumpTest : public FarmWorld {};

TEST_F(FarmDumpTest, EveryFarmIsListedWithItsLevelReadyProducersTrayAndMilk) {
  StartOn(FarmMap({CropFarm(3), CowFarm(2, 4, 3, 1)}), [&] {
    // Raises the cows in use to two. Neither may show up as ready below, since what this farm
    // gives is milk on the tray.
    game().matter->CowFarmConfig[0].canUseNum = 2;
    // A part payment, so that the pad's remaining price differs from the full one.
    Slot(0).pay = 7;
  });
  Steps(2);
  auto& cows = FarmAt<FarmForCow>(1);
  Feed(cows, AllGoodsKind::wheat, 3);
  cows.OutOne();
  // Harvests one of the three ripe crops, which leaves the 2 expected under "ready".
  Item<FarmItemForWheat>(FarmAt<FarmForWheat>(0), 0).TakeOne();
  nlohmann::json d = pm::DumpRegistry::Build("farms");
  const auto& farms = d["map"]["farms"];
  ASSERT_EQ(farms.size(), 2u);
  EXPECT_EQ(farms[0]["index"], 0);
  EXPECT_EQ(farms[0]["kind"], "Wheat_Farm");
  EXPECT_EQ(farms[0]["level"], 0);
  EXPECT_EQ(farms[0]["ready"], 2);
  EXPECT_EQ(farms[0]["tray"], 0) << "a field has no tray";
  EXPECT_FALSE(farms[0].contains("milk"));
  EXPECT_EQ(farms[1]["kind"], "CowFarm");
  EXPECT_EQ(farms[1]["ready"], 0) << "cows are never taken";
  EXPECT_EQ(farms[1]["tray"], 3);
  EXPECT_EQ(farms[1]["milk"], 1);
  pm::Vector3 at = cows.node()->position();
  EXPECT_EQ(farms[1]["pos"], (nlohmann::json{at.x, at.y, at.z}));

  std::vector<nlohmann::json> pads;
  // The map lists other kinds of pads too; the tag keeps the farms' own, in farm order.
  for (const auto& p : d["map"]["pads"])
    if (p["tag"] == "FarmUp") pads.push_back(p);
  ASSERT_EQ(pads.size(), 2u);
  EXPECT_EQ(pads[0]["kind"], "Wheat_Farm");
  EXPECT_EQ(pads[0]["index"], 0);
  EXPECT_EQ(pads[0]["visible"], true);
  // What is left is the price of the next level less the 7 coins already paid.
  EXPECT_EQ(pads[0]["left"], game().matter->WheatFarmConfig[0].upPay - 7);
  EXPECT_EQ(pads[1]["index"], 1);
}

TEST_F(FarmDumpTest, APadAtTheTopLevelIsNotOfferedAndHasNothingLeft) {
  // On the first map level 1 is already the highest, however long the config list is.
  StartOn(FarmMap({CropFarm(3)}), [&] { Slot(0).level = 1; });
  Steps(1);
  nlohmann::json d = pm::DumpRegistry::Build("top");
  for (const auto& p : d["map"]["pads"])
    if (p["tag"] == "FarmUp") {
      EXPECT_EQ(p["visible"], false);
      EXPECT_EQ(p["left"], 0);
    }
  EXPECT_EQ(d["map"]["farms"][0]["level"], 1);
}

}  // namespace
