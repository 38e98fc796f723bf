#pragma once
// A fresh process per test with the fake outside services running: memory
// services (fixed clock), the shipped assets, an engine, and the platform's
// real web requests.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "FakeServices.h"
#include "core/GameScenes.h"
#include "platform/Registration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Resources.h"
#include "platform/services/Services.h"
#include "platform/services/WebRequest.h"

class NetWorld : public ::testing::Test {
 protected:
  static constexpr int64_t kNow = 1767225600;  // 2026-01-01 00:00 UTC

  void SetUp() override {
    pm::ProcessState::Reset();
    pm::Resources::SetRoot(PANMIRE_ASSETS);
    pm::Services::InstallMemory(kNow);
    pm::Services::Get().localization->Load();
    engine = std::make_unique<pm::Engine>();
    pm::RegisterPlatformComponents();
    RegisterGameComponents();
    RegisterGameScenes(engine->scenes());
  }
  void TearDown() override {
    engine.reset();
    pm::ProcessState::Reset();
  }

  pm::WebRequests& web() { return *pm::Services::Get().web; }
  void Frame() { engine->Frame(1.0f / 60); }
  // Runs frames until `done` holds or `seconds` of real time pass.
  template <class F>
  bool FramesUntil(F done, double seconds = 20) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Sends `r` and runs frames until its answer arrives.
  pm::WebResponse Fetch(pm::WebRequest r) {
    std::optional<pm::WebResponse> got;
    web().Send(std::move(r), [&got](pm::WebResponse resp) { got = std::move(resp); });
    EXPECT_TRUE(FramesUntil([&] { return got.has_value(); })) << "no answer arrived";
    return got.value_or(pm::WebResponse{});
  }

  FakeServices server;
  std::unique_ptr<pm::Engine> engine;
};
