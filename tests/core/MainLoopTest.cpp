/*
 * Checks that work posted to MainLoop runs in later frames by due time, and is dropped when its
 * engine is replaced.
 */
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "platform/services/MainLoop.h"

namespace {

class MainLoopTest : public GameWorld {};

TEST_F(MainLoopTest, CompletionsNeverRunInsideTheCallAndRunInDueOrder) {
  std::vector<int> order;
  pm::MainLoop::Post(0.5f, [&order] { order.push_back(2); });
  pm::MainLoop::Post(0.0f, [&order] {
    order.push_back(1);
    pm::MainLoop::Post(0.0f, [&order] { order.push_back(3); });  // waits for a later frame
  });
  EXPECT_TRUE(order.empty());
  // One frame of 1/60 s reaches the zero-delay post but not the 0.5 s one, and the post made
  // inside it waits.
  engine->Frame(1.0f / 60);
  EXPECT_EQ(order, std::vector<int>{1});
  Run(0.6);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(pm::MainLoop::Pending(), 0u);
}

TEST_F(MainLoopTest, WorkOfATornDownEngineIsDropped) {
  int ran = 0;
  pm::MainLoop::Post(0.1f, [&ran] { ++ran; });
  EXPECT_EQ(pm::MainLoop::Pending(), 1u);
  engine = std::make_unique<pm::Engine>();  // a restart
  EXPECT_EQ(pm::MainLoop::Pending(), 0u);
  Run(0.5);
  EXPECT_EQ(ran, 0);
}

}  // namespace
