#pragma once
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "RenderingRequired.h"
#include "desktop/OffscreenContext.h"
#include "platform/engine/Input.h"
#include "platform/render/PngFile.h"
#include "platform/render/Renderer.h"

// A game world of the tests (`World`: SceneWorld or one built on it) drawn
// offscreen on a W x H screen. Skipped (or failed, when rendering is
// required) without an EGL device. With PANMIRE_SHOT_DIR set the frames are
// written there as PNGs to look at.
template <class World, int W, int H>
class OffscreenScene : public World {
 protected:
  static constexpr int kW = W, kH = H;

  void SetUp() override {
    UseBuiltFont();
    context_ = std::make_unique<panmire::OffscreenContext>();
    std::string error;
    if (!context_->Create(kW, kH, error)) PM_SKIP_RENDERING("no EGL: " + error);
    World::SetUp();
    this->engine->input().SetScreenSize(kW, kH);
    renderer_ = std::make_unique<pm::Renderer>();
    ASSERT_TRUE(renderer_->Init(error)) << error;
  }
  void TearDown() override {
    renderer_.reset();
    World::TearDown();
    context_.reset();
  }
  // Draws the current frame into pixels_ (`frames` times: icons are baked by
  // the first frame that asks for them); writes it as `name` when asked to.
  void Draw(const std::string& name, int frames = 1) {
    for (int i = 0; i < frames; ++i) renderer_->Render(kW, kH, context_->drawFramebuffer());
    context_->BindForReading();
    pm::ReadFramebuffer(kW, kH, pixels_);
    if (const char* dir = std::getenv("PANMIRE_SHOT_DIR")) {
      std::string error;
      EXPECT_TRUE(pm::WritePng(std::string(dir) + "/" + name + ".png", kW, kH, pixels_, error)) << error;
    }
  }
  // The colour at a screen point (origin bottom left), 0..1.
  pm::Vector3 At(pm::Vector2 s) const {
    int x = static_cast<int>(s.x), y = kH - 1 - static_cast<int>(s.y);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }

  std::unique_ptr<panmire::OffscreenContext> context_;
  std::unique_ptr<pm::Renderer> renderer_;
  std::vector<uint8_t> pixels_;
};
