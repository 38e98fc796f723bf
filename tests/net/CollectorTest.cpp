/*
 * Drives CollectorAnalyticsSink against the local fake server to check how events are batched,
 * retried, numbered and kept on disk. The fixture clears a queue folder for the test; Sink() opens
 * the queue file in it, SendNumbered fills the queue, Drained runs frames until it is empty, and
 * Names reads back what the collector took. Opening another sink on the same file plays the next
 * run of the game.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "NetWorld.h"
#include "platform/services/CollectorAnalyticsSink.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class CollectorTest : public NetWorld {
 protected:
  void SetUp() override {
    NetWorld::SetUp();
    web().lockstep = true;
    // The process id keeps test processes running side by side apart. Tests in one process share
    // the name, so the folder is emptied before use.
    dir = fs::temp_directory_path() / ("pm_collector_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    NetWorld::TearDown();
  }
  std::unique_ptr<pm::CollectorAnalyticsSink> Sink() {
    return std::make_unique<pm::CollectorAnalyticsSink>(server.Url("/collect"), dir / "analytics-queue.jsonl");
  }
  void SendNumbered(pm::CollectorAnalyticsSink& s, int from, int to) {
    for (int i = from; i <= to; ++i) s.Send("Umeng", "e" + std::to_string(i), {{"n", std::to_string(i)}});
  }
  // Game time passes (frames of 1/60 s) until the queue is empty, at most `seconds`.
  bool Drained(pm::CollectorAnalyticsSink& s, double seconds = 200) {
    // The default 200 seconds allow 12000 frames, but the loop stops as soon as the queue is
    // empty.
    for (int f = 0; f < seconds * 60 && s.queued() > 0; ++f) Frame();
    return s.queued() == 0;
  }
  // The names of every event the collector took, in order.
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (auto& e : server.CollectedEvents()) out.push_back(e["event"]);
    return out;
  }
  static std::vector<std::string> Numbered(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back("e" + std::to_string(i));
    return out;
  }
  fs::path dir;
};

TEST_F(CollectorTest, EventsArriveInBatchesInOrderOnce) {
  auto sink = Sink();
  SendNumbered(*sink, 1, 120);
  ASSERT_TRUE(Drained(*sink));
  json batches = server.Collected();
  // 120 events split into 50, 50 and 20.
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0]["events"].size(), 50u);
  EXPECT_EQ(batches[2]["events"].size(), 20u);
  EXPECT_EQ(batches[0]["install"], sink->install());
  EXPECT_EQ(Names(), Numbered(1, 120));
  json first = server.CollectedEvents()[0];
  EXPECT_EQ(first["seq"], 1);
  EXPECT_EQ(first["service"], "Umeng");
  EXPECT_EQ(first["params"], (json{{"n", "1"}}));
  EXPECT_EQ(first["time"], "2026-01-01T00:00:00Z");
  json seen = server.Requests().back();
  EXPECT_EQ(seen["method"], "POST");
  EXPECT_EQ(seen["headers"]["Content-Type"], "application/json; charset=utf-8");
}

TEST_F(CollectorTest, EventsWaitWhileTheCollectorIsDownAndGoOutOnceItIsBack) {
  auto sink = Sink();
  SendNumbered(*sink, 1, 5);
  ASSERT_TRUE(Drained(*sink));
  EXPECT_EQ(Names(), Numbered(1, 5));
  // The sink keeps the address it was built with, so the server has to come back on this same
  // port.
  int port = server.port();
  server.Stop();  // (the restarted server has collected nothing yet)
  SendNumbered(*sink, 6, 12);
  for (int f = 0; f < 60 * 30; ++f) Frame();  // half a minute of failed tries
  EXPECT_TRUE(sink->failing());
  EXPECT_EQ(sink->queued(), 7u);
  server.Start(port);
  SendNumbered(*sink, 13, 14);
  ASSERT_TRUE(Drained(*sink));
  EXPECT_FALSE(sink->failing());
  EXPECT_EQ(Names(), Numbered(6, 14));

  // A collector that answers 500 has not taken the batch: it goes again.
  server.Set("/collect", {{"status", 500}, {"body", "{}"}});
  SendNumbered(*sink, 15, 16);
  for (int f = 0; f < 60 * 10; ++f) Frame();
  EXPECT_EQ(sink->queued(), 2u);
  server.Set("/collect", {{"status", 200}, {"body", "{}"}});
  ASSERT_TRUE(Drained(*sink));
  // e15 and e16 show up once although they were tried against the 500 answer: a refused batch is
  // neither recorded as taken nor lost.
  EXPECT_EQ(Names(), Numbered(6, 16));
}

TEST_F(CollectorTest, EventsOfARunWithoutNetworkGoOutInTheNextRun) {
  int port = server.port();
  server.Stop();
  std::string install;
  {
    auto sink = Sink();
    install = sink->install();
    SendNumbered(*sink, 1, 10);
    for (int f = 0; f < 60 * 5; ++f) Frame();
  }
  // The next run: a new process and engine, the same save folder.
  engine.reset();
  // The old engine is reset first; assigning alone would construct the new one while the old still
  // lives.
  engine = std::make_unique<pm::Engine>();
  server.Start(port);
  auto sink = Sink();
  EXPECT_EQ(sink->queued(), 10u);
  EXPECT_EQ(sink->install(), install);
  sink->Start();
  SendNumbered(*sink, 11, 11);
  ASSERT_TRUE(Drained(*sink));
  EXPECT_EQ(Names(), Numbered(1, 11));
  json events = server.CollectedEvents();
  EXPECT_EQ(events.back()["seq"], 11) << "numbers go on from the last run";
  // Nothing waits any more: a third run sends nothing again.
  auto third = Sink();
  EXPECT_EQ(third->queued(), 0u);
}

TEST_F(CollectorTest, TheQueueKeepsTheNewestEventsWhenItIsFull) {
  server.Stop();
  auto sink = Sink();
  const int total = static_cast<int>(pm::CollectorAnalyticsSink::kMaxQueued) + 300;
  SendNumbered(*sink, 1, total);
  EXPECT_LE(sink->queued(), pm::CollectorAnalyticsSink::kMaxQueued);
  EXPECT_GT(sink->dropped(), 0u);
  // With the server stopped nothing can be delivered, so each event sent is either still queued or
  // counted as dropped.
  EXPECT_EQ(sink->queued() + sink->dropped(), static_cast<size_t>(total));
  // The first sink is still alive here, so the file must be up to date without waiting for its
  // destructor.
  auto again = Sink();
  EXPECT_EQ(again->queued(), sink->queued()) << "the file holds what memory holds";
}

TEST_F(CollectorTest, AnUnreadableQueueFileIsKeptAsideAndTheGameGoesOn) {
  {
    // The unnamed stream closes at the end of this statement, so the text is on disk before Sink()
    // reads it.
    std::ofstream(dir / "analytics-queue.jsonl") << "{\"install\": \"abc\", \"next\": 4}\n"
                                                 << "{\"seq\": 2, \"event\": \"kept\"}\n"
                                                 << "garbage\n";
  }
  auto sink = Sink();
  EXPECT_EQ(sink->install(), "abc");
  // The garbage line is skipped without losing the good event before it.
  EXPECT_EQ(sink->queued(), 1u);
  sink->Start();
  SendNumbered(*sink, 1, 1);
  ASSERT_TRUE(Drained(*sink));
  json events = server.CollectedEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "kept");
  // The new event takes its number from the header's "next" (4), not from the last stored event,
  // which would give 3.
  EXPECT_EQ(events[1]["seq"], 4);
}

}  // namespace
