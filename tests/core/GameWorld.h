#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameManagerHooks.h"
#include "core/GameSet.h"
#include "game/GameScenes.h"
#include "platform/Registration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/services/SaveStore.h"
#include "platform/services/Services.h"

// A scene controller stand-in that records what the game state asks of it;
// the rest of the door does nothing, camera flights end at once and its
// avatar is a bare node.
class RecordingGameManager : public GameManagerHooks {
 public:
  void SetBGMState() override { ++bgmStates; }
  void SetLoadingShown(bool shown) override { loading.push_back(shown); }
  void SetHudShown(bool shown) override { hud.push_back(shown); }
  void DealTouchOn(bool isOn) override { touches.push_back(isOn); }
  void ShowToast(const std::string& msg) override { toasts.push_back(msg); }
  pm::Node* PlayerNode() const override { return avatar.get(); }

  void SetBGM(bool) override {}
  void SetMusicVolume(float) override {}
  void HideSome() override {}
  void ShowSome() override {}
  void LookSomeWhere(const pm::Node&, Action call) override {
    if (call) call();
  }
  void NextLevelAni(Action call) override {
    if (call) call();
  }
  void ShowAddCoinUIClick() override {}
  void ShowDoubleCoinUIClick() override {}
  void ShowMoreTakeUIClick() override {}
  void ShowAddEatSpeedUIClick() override {}
  void ShowAddDealSpeedUIClick() override {}
  void TutorialHints(Map&) override {}
  void FlyObj(const PrefabRef&, pm::Vector3, pm::Vector3, int, Action, Action call) override {
    if (call) call();
  }
  void ShowTakePriceUI(AllLuckKind, const std::string&, const std::string&, int) override {}
  void ShowPaypalTipUI(int) override {}
  void ShowPaypalMainPageUI() override {}
  void ShowLuckView(bool) override {}
  void ShowLuckButtons(bool) override {}
  void SetLuckUIState() override {}
  void SetLuckBarState(bool) override {}
  pm::Node* PlayerCoinNode() const override { return nullptr; }
  void PlayerCoinArrived() override {}
  bool PlayerMayPay() const override { return true; }
  void StopPlayerPaying() override {}
  void PlayerLevelChanged() override {}

  int bgmStates = 0;
  std::vector<bool> loading;
  std::vector<bool> hud;
  std::vector<bool> touches;
  std::vector<std::string> toasts;
  pm::Handle<pm::Node> avatar;
};

// A fresh process state per test: memory services with a fixed clock
// (2026-01-01 00:00 UTC), the shipped assets, an engine of its own.
class GameWorld : public ::testing::Test {
 protected:
  static constexpr int64_t kNow = 1767225600;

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

  GameSet& game() { return GameSet::Instance(); }
  pm::MemorySaveStore& store() { return static_cast<pm::MemorySaveStore&>(*pm::Services::Get().saveStore); }
  pm::ManualClock& clock() { return static_cast<pm::ManualClock&>(*pm::Services::Get().clock); }
  pm::RecordingHaptics& haptics() { return static_cast<pm::RecordingHaptics&>(*pm::Services::Get().haptics); }
  pm::StandInAdNetwork& ads() { return *pm::Services::standInAds(); }
  pm::StandInStore& shop() { return *pm::Services::standInStore(); }

  // Registers a recording scene controller, as the real one does at scene start.
  RecordingGameManager& AddGameManager() {
    pm::Node* n = engine->activeScene().CreateNode("GameManager");
    auto* gm = n->AddComponent<RecordingGameManager>();
    GameManagerHooks::Register(*gm);
    return *gm;
  }
  // Runs frames for `seconds` of game time.
  void Run(double seconds) { engine->Advance(seconds); }
  // A new process (what a restart makes) on the same save store: fresh
  // services otherwise, a new engine with the game's scenes.
  void NewProcess() {
    auto saves = std::move(pm::Services::Get().saveStore);
    engine.reset();
    pm::ProcessState::Reset();
    pm::Services::InstallMemory(kNow);
    pm::Services::Get().localization->Load();
    pm::Services::Get().saveStore = std::move(saves);
    engine = std::make_unique<pm::Engine>();
    RegisterGameScenes(engine->scenes());
  }

  std::unique_ptr<pm::Engine> engine;
};
