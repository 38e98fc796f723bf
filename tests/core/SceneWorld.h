#pragma once
#include <functional>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "characters/Player.h"
#include "core/Goods.h"
#include "core/ToastUI.h"
#include "floor/Map.h"
#include "floor/StationDoubles.h"
#include "game/GameManager.h"
#include "meta/TeachManager.h"
#include "platform/engine/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"

// The real game scene on a fresh process state, with the station doubles
// registered so test maps can hold them.
class SceneWorld : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    RegisterStationDoubles();
  }

  // Builds the "Game" scene; `prepare` runs once start-up has loaded the
  // asset and the record, before the map is made.
  void StartGame(const std::function<void()>& prepare = nullptr) {
    game().SetGameConfig();
    if (prepare) prepare();
    engine->scenes().LoadSceneNow("Game");
    Run(0.1);
  }
  // Takes the scene's tutorial away, for tests that listen on its slots:
  // its start would clear them.
  void DropTutorial() {
    if (TeachManager* t = game().teachManager.get()) pm::Destroy(t->node());
    game().teachManager = {};
  }
  // Plays `json` as map `index` of the asset.
  void UseMap(int index, const nlohmann::json& json) {
    std::string path = "maps/test" + std::to_string(index);
    pm::Resources::Put(path, json);
    game().matter->allMap.at(static_cast<size_t>(index)).map.path = path;
  }

  GameManager& gm() { return *GameManager::Get(); }
  Map& map() { return *gm().nowMap; }
  Player& player() { return *gm().player; }
  UserData& user() { return game().userData; }

  Goods* MakeGoods(AllGoodsKind kind) {
    pm::Node* n = game().matter->CheckGood(kind)->body.Instantiate();
    return n ? n->GetComponent<Goods>() : nullptr;
  }
  // A trigger volume as stations author them, out of everyone's way.
  pm::Collider* Volume(const std::string& tag, const std::string& name = "0") {
    pm::Node* n = engine->activeScene().CreateNode(name);
    n->tag = tag;
    n->SetPosition({500, 0, 500});
    auto* c = n->AddComponent<pm::BoxCollider>();
    c->isTrigger = true;
    return c;
  }
  // The toasts on screen, oldest first.
  std::vector<std::string> ToastTexts() {
    std::vector<std::string> out;
    for (const auto& t : gm().toastUINode->children())
      if (auto* toast = t->GetComponent<ToastUI>()) out.push_back(toast->tips->text);
    return out;
  }
  // Kinds of the avatar's stack, bottom first.
  std::vector<AllGoodsKind> Stack() {
    std::vector<AllGoodsKind> out;
    for (auto& g : player().takingGoods) out.push_back(g->kind);
    return out;
  }
  // Runs fixed steps until `done` holds; false after `seconds` of game time.
  bool StepUntil(const std::function<bool()>& done, double seconds) {
    double until = engine->time().time + seconds;
    while (!done()) {
      if (engine->time().time > until) return false;
      Steps(1);
    }
    return true;
  }
  // Runs frames until `n` more fixed steps have been made.
  void Steps(int n) {
    double until = engine->time().fixedTime + n * pm::Time::kFixedStep - 1e-6;
    while (engine->time().fixedTime < until) engine->Frame(engine->FrameInterval());
  }
};
