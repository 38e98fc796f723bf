#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/Registration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/services/Analytics.h"
#include "platform/services/Prefs.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/Services.h"
#include "publisher/PXNSDKManager.h"

// The advert service of a test: it says what the test tells it to, when the
// test tells it (as an ad-mediation SDK would, on the main loop).
class ScriptedAdNetwork : public pm::AdNetwork {
 public:
  bool ready[pm::kAdKinds] = {true, true};
  int loads[pm::kAdKinds] = {};
  std::vector<std::pair<pm::AdKind, std::string>> shows;

  void Load(pm::AdKind kind) override { ++loads[static_cast<int>(kind)]; }
  bool IsReady(pm::AdKind kind) const override { return ready[static_cast<int>(kind)]; }
  void Show(pm::AdKind kind, const std::string& placement) override { shows.emplace_back(kind, placement); }
  void Say(pm::AdKind kind, pm::AdEvent event) { Emit(kind, event); }
  void Say(pm::AdKind kind, std::initializer_list<pm::AdEvent> events) {
    for (pm::AdEvent e : events) Emit(kind, e);
  }
};

// The publisher layer alone, for its advert side: a fresh process with memory
// services and an engine of its own; the test starts the layer. Frames are a quarter second long,
// so engine times are exact.
class AdvertWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.25f;

  void SetUp() override {
    pm::ProcessState::Reset();
    pm::Resources::SetRoot(PANMIRE_ASSETS);
    pm::Services::InstallMemory();
    engine = std::make_unique<pm::Engine>();
    pm::RegisterPlatformComponents();
  }
  void TearDown() override {
    engine.reset();
    pm::ProcessState::Reset();
  }

  // Remote values the remote-configuration service will fetch (before Start).
  void Remote(const nlohmann::json& values) {
    auto remote = std::make_unique<pm::StandInRemoteConfig>();
    remote->SetRemoteValues(values);
    remote->delaySeconds = kFrame;
    pm::Services::Get().remoteConfig = std::move(remote);
  }
  // Starts the publisher services and lets the remote values and the first loads arrive.
  void Start() {
    PXNSDKManager::Instance().InitSDK(nullptr);
    Run(3);
  }
  // A new process on the same device: the preferences stay, everything else starts afresh.
  void ColdStart(const nlohmann::json& remote = nlohmann::json::object()) {
    std::unique_ptr<pm::Prefs> prefs = std::move(pm::Services::Get().prefs);
    TearDown();
    SetUp();
    pm::Services::Get().prefs = std::move(prefs);
    if (!remote.empty()) Remote(remote);
  }
  ScriptedAdNetwork& Scripted() {
    auto network = std::make_unique<ScriptedAdNetwork>();
    ScriptedAdNetwork& n = *network;
    pm::Services::Get().adNetwork = std::move(network);
    return n;
  }

  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) engine->Frame(kFrame);
  }
  // Runs until the engine time is `t`.
  void RunTo(double t) {
    while (pm::Time::timeAsDouble() < t - 1e-9) engine->Frame(kFrame);
  }

  pm::StandInAdNetwork& ads() { return *pm::Services::standInAds(); }
  pm::Prefs& prefs() { return *pm::Services::Get().prefs; }
  std::vector<pm::MemoryAnalyticsSink::Event>& events() {
    return static_cast<pm::MemoryAnalyticsSink&>(*pm::Services::Get().analytics).events;
  }
  // Events of that service and name (and placement, when given).
  int Count(const std::string& service, const std::string& event, const std::string& placement = "") {
    int n = 0;
    for (const auto& e : events())
      if (e.service == service && e.event == event &&
          (placement.empty() || e.params.value("ad_position", "") == placement))
        ++n;
    return n;
  }

  std::unique_ptr<pm::Engine> engine;
};
