/*
 * Gives rendering tests a 120 by 120 picture they can read pixel by pixel. The context is made
 * once for a test suite, while the renderer is made anew for each test. A test builds its scene,
 * calls Render(), which draws and copies the framebuffer into `pixels`, and then samples that
 * copy.
 */
#pragma once
#include <memory>

#include "RenderFixture.h"
#include "RenderingRequired.h"
#include "desktop/OffscreenContext.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/PngFile.h"
#include "platform/render/Renderer.h"

// Renders tiny scenes without a display (EGL surfaceless); every test is
// skipped (or fails, when rendering is required) without an EGL device.
class OffscreenTest : public RenderTest {
 protected:
  static constexpr int kW = 120, kH = 120;

  static void SetUpTestSuite() {
    UseBuiltFont();
    context_ = std::make_unique<panmire::OffscreenContext>();
    std::string error;
    if (!context_->Create(kW, kH, error)) {
      // An empty context_ is the sign for SetUp to skip, with the reason kept here.
      skipReason_ = error;
      context_.reset();
    }
  }
  static void TearDownTestSuite() { context_.reset(); }

  void SetUp() override {
    if (!context_) PM_SKIP_RENDERING("no EGL: " + skipReason_);
    RenderTest::SetUp();
    engine.input().SetScreenSize(kW, kH);
    renderer = std::make_unique<pm::Renderer>();
    std::string error;
    ASSERT_TRUE(renderer->Init(error)) << error;
  }
  // The renderer goes while the context still exists, as the context lives until the suite ends.
  void TearDown() override { renderer.reset(); }

  // A camera above the origin looking straight down, `size` half-height.
  pm::Camera* TopCamera(float size, pm::Vector4 clear = {0, 0, 1, 1}) {
    pm::Node* n = engine.activeScene().CreateNode("Camera");
    n->SetLocalEuler({90, 0, 0});
    n->SetLocalPosition({0, 10, 0});
    auto* c = n->AddComponent<pm::Camera>();
    // The picture is square, so size 2 shows 4 units across 120 pixels, or 30 pixels a unit.
    c->orthographicSize = size;
    c->clearColor = clear;
    return c;
  }
  pm::Light* Sun(pm::Vector3 euler) {
    pm::Node* n = engine.activeScene().CreateNode("Sun");
    n->SetLocalEuler(euler);
    return n->AddComponent<pm::Light>();
  }
  void Render() {
    renderer->Render(kW, kH, context_->drawFramebuffer());
    context_->BindForReading();
    pm::ReadFramebuffer(kW, kH, pixels);
  }
  // Pixel at (x, y) with y from the top, as 0..1 floats.
  pm::Vector3 At(int x, int y) const {
    // Four bytes a pixel, rows from the top: (10, 2) starts at (2 * 120 + 10) * 4 = 1000. Render()
    // must have run, and x and y must be within the picture.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * kW + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
  // Screen y counts upwards and rows count downwards, so screen y 0 is row 119.
  pm::Vector3 AtScreen(pm::Vector2 s) const { return At(static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y)); }
  int CountPixels(bool (*match)(pm::Vector3)) const {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += match(At(x, y)) ? 1 : 0;
    return n;
  }

  std::unique_ptr<pm::Renderer> renderer;
  std::vector<uint8_t> pixels;
  static inline std::unique_ptr<panmire::OffscreenContext> context_;
  static inline std::string skipReason_;
};
