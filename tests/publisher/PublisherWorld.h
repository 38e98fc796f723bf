#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameWorld.h"
#include "platform/services/Analytics.h"
#include "platform/services/Prefs.h"
#include "platform/services/RemoteConfig.h"
#include "publisher/FirebaseTool.h"

// The game's process with the publisher layer reachable: memory services,
// the recording analytics sink, a remote configuration held in memory.
class PublisherWorld : public GameWorld {
 protected:
  pm::MemoryAnalyticsSink& sink() { return static_cast<pm::MemoryAnalyticsSink&>(*pm::Services::Get().analytics); }
  pm::Prefs& prefs() { return *pm::Services::Get().prefs; }
  // Events sent so far as "service event", in order.
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    for (const auto& e : static_cast<pm::MemoryAnalyticsSink&>(*pm::Services::Get().analytics).events)
      out.push_back(e.service + " " + e.event);
    return out;
  }
  size_t Count(const std::string& serviceAndEvent) const {
    size_t n = 0;
    for (const auto& s : Sent()) n += s == serviceAndEvent;
    return n;
  }
  // Start-up with a remote configuration that serves `values`, its fetch done.
  FirebaseTool& FetchedWith(const nlohmann::json& values) {
    auto remote = std::make_unique<pm::StandInRemoteConfig>();
    remote->SetRemoteValues(values);
    pm::Services::Get().remoteConfig = std::move(remote);
    return StartUp();
  }
  // The game's start-up (which starts the publisher layer) and its remote fetch.
  FirebaseTool& StartUp() {
    game().SetGameConfig();
    FirebaseTool& f = FirebaseTool::Instance();
    Run(2);
    EXPECT_TRUE(f.UsesRemoteValues());
    return f;
  }
  // A new process on the same device: the preferences stay, everything else starts again.
  void NewProcess() {
    engine.reset();
    pm::ProcessState::Reset();
    engine = std::make_unique<pm::Engine>();
  }
};
