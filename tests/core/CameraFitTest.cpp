#include <gtest/gtest.h>

#include "game/CameraFit.h"

namespace {

// The map's view box: 19.2 units across, 50 deep.
constexpr CameraFit::View kWide{-9.6f, 9.6f, -27, 23};

// Upright the whole width fits; sideways, and on screens where fitting would
// shrink the world too far, the size stops at the canvas's limits.
TEST(CameraFitTest, TheSizeFitsTheWidthWithinTheWorldsSmallestAndLargest) {
  struct Case {
    const char* screen;
    float w, h, canvasScale;
    float size;
  } cases[] = {
      {"an upright phone: the width fits", 390, 844, 390.0f / 1080, 19.2f * 844 / (2 * 390)},
      {"a tall phone", 1080, 2400, 1, 19.2f * 2400 / (2 * 1080)},
      {"sideways: as large as the world gets", 844, 390, 390.0f / 1080, 1080 / (2 * CameraFit::kMaxUnits)},
      {"a tablet: the width fits with room to spare", 768, 1024, 1024.0f / 1920, 1920 / (2 * CameraFit::kMaxUnits)},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(CameraFit::OrthoSize({c.w, c.h, c.canvasScale, 0}, kWide), c.size, 1e-3f) << c.screen;
  // A box wider than an upright phone shows at kMinUnits: its sides are followed instead.
  const CameraFit::View wider{-15, 15, -27, 23};
  EXPECT_NEAR(CameraFit::OrthoSize({390, 844, 390.0f / 1080, 0}, wider),
              844 / (390.0f / 1080) / (2 * CameraFit::kMinUnits), 1e-3f);
}

// Where the rig goes for a wanted floor point: across, the box's middle when
// the whole width shows, else kept off the sides; into the screen, kept so
// that the box's far edge stops at the HUD's band and its near edge at the
// screen's foot; a box shallower than the screen sits in the middle of the
// free rows.
TEST(CameraFitTest, TheCentreKeepsTheBoxsEdgesAtTheScreensEdges) {
  const float sinPitch = 0.766f;
  const CameraFit::Screen phone{390, 844, 390.0f / 1080, 80};
  const float ortho = 18;  // 23.4 pixels a unit: 16.7 units across, 46.3 deep below the band
  const float perUnit = 844 / (2 * ortho), perDepth = perUnit * sinPitch;
  auto edges = [&](pm::Vector2 c, const CameraFit::View& v) {
    struct {
      float left, right, back, front;  // screen pixels, from the bottom left
    } e{195 + (v.minX - c.x) * perUnit, 195 + (v.maxX - c.x) * perUnit, 422 + (v.maxZ - c.y) * perDepth,
        422 + (v.minZ - c.y) * perDepth};
    return e;
  };
  // Right at the back corner: the box's right and back edges on the screen's.
  auto c = CameraFit::Centre({9.6f, 23}, ortho, sinPitch, phone, kWide);
  EXPECT_NEAR(edges(c, kWide).right, 390, 0.01f);
  EXPECT_NEAR(edges(c, kWide).back, 844 - 80, 0.01f);
  // At the front left.
  c = CameraFit::Centre({-9.6f, -27}, ortho, sinPitch, phone, kWide);
  EXPECT_NEAR(edges(c, kWide).left, 0, 0.01f);
  EXPECT_NEAR(edges(c, kWide).front, 0, 0.01f);
  // Inside the box the wanted point is the centre.
  c = CameraFit::Centre({1, 2}, ortho, sinPitch, phone, kWide);
  EXPECT_NEAR(c.x, 1, 1e-4f);
  EXPECT_NEAR(c.y, 2, 1e-4f);
  // A box narrower and shallower than the screen: its middle, in the free rows.
  const CameraFit::View small{-5, 5, -10, 10};
  c = CameraFit::Centre({4, 9}, ortho, sinPitch, phone, small);
  EXPECT_NEAR(c.x, 0, 1e-4f);
  EXPECT_NEAR((edges(c, small).back + edges(c, small).front) / 2, (844 - 80) / 2.0f, 0.01f);
}

}  // namespace
