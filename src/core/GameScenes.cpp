#include "core/GameScenes.h"

#include "characters/JoysticksPanel.h"
#include "core/AudioManager.h"
#include "core/DemoScene.h"
#include "core/Event_OnVessaEvent.h"
#include "core/GameSceneStartUp.h"
#include "core/GameSet.h"
#include "core/Goods.h"
#include "core/LoadManager.h"
#include "core/Sound3D.h"
#include "core/UI_anim_Bt.h"
#include "core/aniState.h"
#include "platform/audio/Audio.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/DumpRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

void RegisterGameComponents() {
  pm::ComponentRegistry::Register<LoadManager>("LoadManager");
  pm::ComponentRegistry::Register<Event_OnVessaEvent>("Event_OnVessaEvent");
  pm::ComponentRegistry::Register<UI_anim_Bt>("UI_anim_Bt");
  pm::ComponentRegistry::Register<aniState>("aniState");
  pm::ComponentRegistry::Register<JoysticksPanel>("JoysticksPanel");
  pm::ComponentRegistry::Register<Goods>("Goods");
  pm::ComponentRegistry::Register<AudioManager>("AudioManager");
  pm::ComponentRegistry::Register<Sound3D>("Sound3D");
  // The persisted record, as saved; null before start-up has loaded it.
  pm::DumpRegistry::Add("userData", [](nlohmann::json& j) {
    GameSet* g = GameSet::Existing();
    j["userData"] = g && g->isLoad ? nlohmann::json(g->userData) : nlohmann::json(nullptr);
  });
}

void RegisterGameScenes(pm::SceneManager& scenes) {
  // The game's own loading screen, with the LoadManager on its root; the game
  // still starts (on a blank screen) when the screen's content is broken.
  scenes.Register("Load", [](pm::Scene& s) {
    if (pm::Resources::Instantiate("prefabs/ui/LoadingScreen")) return;
    pm::Log::Error("GameScenes: the loading screen cannot be built; starting without it");
    s.CreateNode("LoadManager")->AddComponent<LoadManager>();
  });
  scenes.Register("Game", [](pm::Scene& s) {
    pm::Node* game = s.CreateNode("Game");
    game->AddComponent<GameSceneStartUp>();
    // The sound player survives scene loads: one is made on the first game scene.
    GameSet* g = GameSet::Existing();
    if (!g || !g->audioManager) {
      pm::Node* audio = s.CreateNode("AudioManager");
      audio->AddComponent<pm::AudioSource>();
      audio->AddComponent<AudioManager>();
    }
    BuildDemoScene(s);
  });
}
