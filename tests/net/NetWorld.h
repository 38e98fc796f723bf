#pragma once
// The game's fresh process per test (GameWorld) with the fake outside
// services running and the platform's real web requests.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "FakeServices.h"
#include "core/GameWorld.h"
#include "platform/services/WebRequest.h"

class NetWorld : public GameWorld {
 protected:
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
};
