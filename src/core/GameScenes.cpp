#include "core/GameScenes.h"

#include "characters/JoysticksPanel.h"
#include "core/Event_OnVessaEvent.h"
#include "core/LoadManager.h"
#include "core/UI_anim_Bt.h"
#include "core/aniState.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

void RegisterGameComponents() {
  pm::ComponentRegistry::Register<LoadManager>("LoadManager");
  pm::ComponentRegistry::Register<Event_OnVessaEvent>("Event_OnVessaEvent");
  pm::ComponentRegistry::Register<UI_anim_Bt>("UI_anim_Bt");
  pm::ComponentRegistry::Register<aniState>("aniState");
  pm::ComponentRegistry::Register<JoysticksPanel>("JoysticksPanel");
}

void RegisterGameScenes(pm::SceneManager& scenes) {
  scenes.Register("Load", [](pm::Scene& s) {
    pm::Node* root = s.CreateNode("LoadManager");
    root->AddComponent<LoadManager>();
  });
  scenes.Register("Game", [](pm::Scene& s) { s.CreateNode("Game"); });
}
