/*
 * Ties the names used in prefab and scene data to C++ code. One function fills the component
 * registry, by which a prefab's components are created from their names, and adds the state dumps;
 * the other hands the scene manager a builder for each scene, which runs only when that scene is
 * loaded. Both builders rely mainly on a prefab, so the components must be registered before the
 * first scene is built. Sound and reminders outlive a single game scene and are therefore set up
 * in code, outside the scene's prefab.
 */
#include "game/GameScenes.h"

#include <nlohmann/json.hpp>

#include "characters/JoysticksPanel.h"
#include "characters/Player.h"
#include "characters/PlayerSkin.h"
#include "core/AudioManager.h"
#include "core/Event_OnVessaEvent.h"
#include "core/GameSet.h"
#include "core/Goods.h"
#include "core/JsonWriter.h"
#include "core/LoadManager.h"
#include "core/PopUpPanel.h"
#include "core/ScreenBlocker.h"
#include "core/Sound3D.h"
#include "core/TipsUI.h"
#include "core/ToastUI.h"
#include "core/UI_anim_Bt.h"
#include "core/aniState.h"
#include "core/bagItem.h"
#include "farms/FarmComponents.h"
#include "floor/Coin.h"
#include "floor/Desk.h"
#include "floor/DeskHeadUI.h"
#include "floor/GiveCoin.h"
#include "floor/Machine.h"
#include "floor/MachineForBigDumpling.h"
#include "floor/MachineForJuice.h"
#include "floor/MachineForKFC.h"
#include "floor/MachineForSushi.h"
#include "floor/Map.h"
#include "floor/NPC.h"
#include "floor/NoADSeller.h"
#include "floor/Truck.h"
#include "floor/Unlock.h"
#include "floor/Waiter.h"
#include "floor/Worker.h"
#include "game/GameDump.h"
#include "game/GameManager.h"
#include "game/HudMenu.h"
#include "game/ServicesDump.h"
#include "meta/AddCoinUI.h"
#include "meta/BoostPickups.h"
#include "meta/DealSpeedUI.h"
#include "meta/DoubleCoinUI.h"
#include "meta/EatSpeedUI.h"
#include "meta/LocalNotificationManager.h"
#include "meta/LuckItem.h"
#include "meta/LuckWheel.h"
#include "meta/MoreTakeUI.h"
#include "meta/PayPalCountTips.h"
#include "meta/PayPalGiveMoneyTipsUI.h"
#include "meta/PayPalMainUI.h"
#include "meta/SettingUI.h"
#include "meta/SkinItem.h"
#include "meta/SkinNode.h"
#include "meta/SkinUI.h"
#include "meta/StoreUI.h"
#include "meta/TakePriceUI.h"
#include "meta/TeachManager.h"
#include "platform/audio/Audio.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/DumpRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "publisher/PublisherComponents.h"

// The string is the key that data files use, so renaming a class must leave its string alone, or
// prefabs that name it no longer find their component. A new component type needs a line here, or
// in one of the helper functions called below, before a prefab can use it.
void RegisterGameComponents() {
  pm::ComponentRegistry::Register<LoadManager>("LoadManager");
  pm::ComponentRegistry::Register<Event_OnVessaEvent>("Event_OnVessaEvent");
  pm::ComponentRegistry::Register<UI_anim_Bt>("UI_anim_Bt");
  pm::ComponentRegistry::Register<aniState>("aniState");
  pm::ComponentRegistry::Register<JoysticksPanel>("JoysticksPanel");
  pm::ComponentRegistry::Register<Goods>("Goods");
  pm::ComponentRegistry::Register<AudioManager>("AudioManager");
  pm::ComponentRegistry::Register<Sound3D>("Sound3D");
  pm::ComponentRegistry::Register<GameManager>("GameManager");
  pm::ComponentRegistry::Register<HudMenu>("HudMenu");
  pm::ComponentRegistry::Register<bagItem>("bagItem");
  pm::ComponentRegistry::Register<ToastUI>("ToastUI");
  pm::ComponentRegistry::Register<TipsUI>("TipsUI");
  pm::ComponentRegistry::Register<ScreenBlocker>("ScreenBlocker");
  // The base panel is registered beside the panels derived from it, so a panel that needs no
  // behaviour of its own can use it directly.
  pm::ComponentRegistry::Register<PopUpPanel>("PopUpPanel");
  pm::ComponentRegistry::Register<Map>("Map");
  pm::ComponentRegistry::Register<Machine>("Machine");
  pm::ComponentRegistry::Register<MachineForKFC>("MachineForKFC");
  pm::ComponentRegistry::Register<MachineForJuice>("MachineForJuice");
  pm::ComponentRegistry::Register<MachineForSushi>("MachineForSushi");
  pm::ComponentRegistry::Register<MachineForBigDumpling>("MachineForBigDumpling");
  pm::ComponentRegistry::Register<Unlock>("Unlock");
  pm::ComponentRegistry::Register<Player>("Player");
  pm::ComponentRegistry::Register<PlayerSkin>("PlayerSkin");
  // The farm types keep their own list, so a new farm component belongs there and not here.
  RegisterFarmComponents();
  pm::ComponentRegistry::Register<Desk>("Desk");
  pm::ComponentRegistry::Register<DeskHeadUI>("DeskHeadUI");
  pm::ComponentRegistry::Register<GiveCoin>("GiveCoin");
  pm::ComponentRegistry::Register<Coin>("Coin");
  pm::ComponentRegistry::Register<NPC>("NPC");
  pm::ComponentRegistry::Register<Truck>("Truck");
  pm::ComponentRegistry::Register<Worker>("Worker");
  pm::ComponentRegistry::Register<Waiter>("Waiter");
  pm::ComponentRegistry::Register<TeachManager>("TeachManager");
  pm::ComponentRegistry::Register<LocalNotificationManager>("LocalNotificationManager");
  pm::ComponentRegistry::Register<StoreUI>("StoreUI");
  pm::ComponentRegistry::Register<SettingUI>("SettingUI");
  pm::ComponentRegistry::Register<SkinUI>("SkinUI");
  pm::ComponentRegistry::Register<SkinItem>("SkinItem");
  pm::ComponentRegistry::Register<SkinNode>("SkinNode");
  pm::ComponentRegistry::Register<NoADSeller>("NoADSeller");
  pm::ComponentRegistry::Register<BoostPickups>("BoostPickups");
  pm::ComponentRegistry::Register<AddCoinUI>("AddCoinUI");
  pm::ComponentRegistry::Register<DoubleCoinUI>("DoubleCoinUI");
  pm::ComponentRegistry::Register<MoreTakeUI>("MoreTakeUI");
  pm::ComponentRegistry::Register<EatSpeedUI>("EatSpeedUI");
  pm::ComponentRegistry::Register<DealSpeedUI>("DealSpeedUI");
  // The map's wheel, under the name the maps give it.
  pm::ComponentRegistry::Register<LuckWheel>("LuckRotate");
  pm::ComponentRegistry::Register<LuckItem>("LuckItem");
  pm::ComponentRegistry::Register<TakePriceUI>("TakePriceUI");
  pm::ComponentRegistry::Register<PayPalMainUI>("PayPalMainUI");
  pm::ComponentRegistry::Register<PayPalGiveMoneyTipsUI>("PayPalGiveMoneyTipsUI");
  pm::ComponentRegistry::Register<PayPalCountTips>("PayPalCountTips");
  // The persisted record, as saved; null before start-up has loaded it.
  pm::DumpRegistry::Add("userData", [](nlohmann::json& j) {
    GameSet* g = GameSet::Existing();
    j["userData"] = g && g->isLoad ? nlohmann::json(g->userData) : nlohmann::json(nullptr);
  });
  RegisterGameDump();
  RegisterServicesDump();
  RegisterPublisherComponents();
}

// Only stores the builders; no node is made until a scene is loaded.
void RegisterGameScenes(pm::SceneManager& scenes) {
  // The game's own loading screen, with the LoadManager on its root; the game
  // still starts (on a blank screen) when the screen's content is broken.
  scenes.Register("Load", [](pm::Scene& s) {
    // Success returns at once because the prefab brings its own LoadManager; falling through would
    // add a second one. On failure a bare node carries the component, so start-up goes on without
    // a picture.
    if (pm::Resources::Instantiate("prefabs/ui/LoadingScreen")) return;
    pm::Log::Error("GameScenes: the loading screen cannot be built; starting without it");
    s.CreateNode("LoadManager")->AddComponent<LoadManager>();
  });
  scenes.Register("Game", [](pm::Scene& s) {
    // The sound player survives scene loads: one is made on the first game scene.
    GameSet* g = GameSet::Existing();
    // Both parts matter: there may be no GameSet yet, or one that holds no player. On later visits
    // the held player is found and no second one is made to sound beside it.
    if (!g || !g->audioManager) {
      pm::Node* audio = s.CreateNode("AudioManager");
      // The source goes on first, so it is already on the node when AudioManager is added.
      audio->AddComponent<pm::AudioSource>();
      audio->AddComponent<AudioManager>();
    }
    // So is the reminder schedule.
    LocalNotificationManager::Get();
    // Comes after the sound player and the reminders, so both exist when the scene's own
    // components wake. A failed build is logged and leaves the scene without its content.
    if (!pm::Resources::Instantiate(kGameScene))
      pm::Log::Error("GameScenes: the game scene \"", kGameScene, "\" cannot be built");
  });
}
