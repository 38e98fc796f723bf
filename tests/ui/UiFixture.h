#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Registration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventSystem.h"

// An engine with a 540x960 screen and one root canvas (scale 0.5, so the
// canvas is the 1080x1920 reference).
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.input().SetScreenSize(540, 960);
    canvasNode = engine.activeScene().CreateNode("Canvas");
    canvas = canvasNode->AddComponent<pm::Canvas>();
  }

  // A child rect anchored at the parent's bottom-left corner, pivot at its
  // centre, placed at `center` (parent units) with size `size`.
  pm::Node* Box(pm::Node* parent, const std::string& name, pm::Vector2 center, pm::Vector2 size, bool image = true) {
    pm::Node* n = parent->CreateChild(name);
    auto* rt = n->AddComponent<pm::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(center);
    if (image) n->AddComponent<pm::Image>();
    return n;
  }

  pm::UIEventSystem& events() { return engine.GetSystem<pm::UIEventSystem>(); }
  // Screen pixels of a canvas point.
  pm::Vector2 Px(pm::Vector2 canvasPoint) const { return canvas->CanvasToScreen(canvasPoint); }
  void Down(pm::Vector2 px) { engine.input().PushPointer(pm::PointerPhase::Down, px); }
  void Move(pm::Vector2 px) { engine.input().PushPointer(pm::PointerPhase::Move, px); }
  void Up(pm::Vector2 px) { engine.input().PushPointer(pm::PointerPhase::Up, px); }
  void Frame() { engine.Frame(1.0f / 60.0f); }

  pm::Engine engine;
  pm::Node* canvasNode = nullptr;
  pm::Canvas* canvas = nullptr;
};
