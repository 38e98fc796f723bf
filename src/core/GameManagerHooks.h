#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/OrderData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/ProcessState.h"

namespace pm {
class Animation;
class Camera;
class Node;
class Text;
}  // namespace pm
class BoostPickups;
class Map;
class Player;
class PrefabRef;

// The door to the scene controller: the one way in which everything below
// the roof (src/game) reaches it. The controller shares what the floors below
// read (the fields), and does what only it can (the operations). It
// registers itself as its scene wakes; while none is registered, Current()
// is null and callers do without. Tests register a recording stand-in.
class GameManagerHooks : public pm::Component {
 public:
  using Action = std::function<void()>;

  // The registered scene controller, or null (a restart forgets it).
  static GameManagerHooks* Current() {
    const pm::Handle<GameManagerHooks>* h = current_.existing();
    return h ? h->get() : nullptr;
  }
  static void Register(GameManagerHooks& controller);

  // --- on stage: the controller sets the map; the avatar sets itself as it starts
  pm::Handle<Map> nowMap;
  pm::Handle<Player> player;
  // --- boosts in force, from the record's end times (every fixed step)
  bool isDoubleCoin = false, isMoreTake = false, isEatSpeed = false, isDealSpeed = false;
  // --- the HUD cash counter follows the balance unless a cash prize is on its way to it
  bool canUpdataMoney = true;
  // --- one entry per dish kind ordered at any desk (every fixed step)
  std::vector<OrderData> allOrder;
  // --- scene places (scene references)
  pm::Handle<pm::Node> tipUINode;         // the layer of the floating labels
  pm::Handle<pm::Node> DeskHeadUI;        // the layer of the desks' order bubbles
  pm::Handle<pm::Node> MaxNode;           // the "full" marker over the avatar's stack
  pm::Handle<BoostPickups> boostPickups;  // the pick-up slots on the floor
  pm::Handle<pm::Node> MoneyFlyEndNode;   // the HUD cash counter, where cash icons fly to
  pm::Handle<pm::Node> CamNode;           // the camera rig
  pm::Handle<pm::Camera> mainCam;
  pm::Handle<pm::Animation> DanceAni;  // the rig's dance sway
  pm::Handle<pm::Node> skinNode;       // the skin panel's carousel scene object
  // The no-ads seller's dialog: its root, the button group, the typed line and its source text.
  pm::Handle<pm::Node> NoADUI, buttonNode;
  pm::Handle<pm::Text> msg, msgSon;

  // --- music
  // Plays or stops the background music as the settings say.
  virtual void SetBGMState() = 0;
  // Cross-fades to a random dance track or back to the normal music.
  virtual void SetBGM(bool isDance) = 0;
  virtual void SetMusicVolume(float volume) = 0;

  // --- HUD and camera
  // Shows or hides the loading overlay.
  virtual void SetLoadingShown(bool shown) = 0;
  // Shows or hides the HUD (AllUI) with the station labels and order bubbles.
  virtual void SetHudShown(bool shown) = 0;
  // Joystick touch start/end: shows the joystick and lets the avatar move.
  virtual void DealTouchOn(bool isOn) = 0;
  virtual void ShowToast(const std::string& msg) = 0;
  // `flyNum` icons from `target`, 0.1 s apart, each a second long: a random
  // hop near `startPos`, then to `endPos`; `everyCall` after each, `call`
  // after the last. Nothing at all for flyNum <= 0.
  virtual void FlyObj(const PrefabRef& target, pm::Vector3 startPos, pm::Vector3 endPos, int flyNum, Action everyCall,
                      Action call) = 0;
  // Lowers or raises every pad marker of the map (the tutorial's focus, camera flights).
  virtual void HideSome() = 0;
  virtual void ShowSome() = 0;
  // Flies the camera to `target` and back to the avatar with the HUD hidden.
  virtual void LookSomeWhere(const pm::Node& target, Action call) = 0;
  // The next-map door opens and the screen fades to white; `call` after.
  virtual void NextLevelAni(Action call) = 0;
  // The boost offers the avatar walks into.
  virtual void ShowAddCoinUIClick() = 0;
  virtual void ShowDoubleCoinUIClick() = 0;
  virtual void ShowMoreTakeUIClick() = 0;
  virtual void ShowAddEatSpeedUIClick() = 0;
  virtual void ShowAddDealSpeedUIClick() = 0;

  // --- the lucky wheel and the cash panels
  // Closes every pop-up panel and shows what a spin won.
  virtual void ShowTakePriceUI(AllLuckKind kind, const std::string& msg, const std::string& skinID, int moneyNum) = 0;
  // The one-time hint after the first cash prize, and the cash panel.
  virtual void ShowPaypalTipUI(int value) = 0;
  virtual void ShowPaypalMainPageUI() = 0;
  // The wheel view's HUD: shown (with the spin buttons and the luck bar, the
  // rest of the HUD hidden) or gone; the spin buttons alone (hidden while it turns).
  virtual void ShowLuckView(bool open) = 0;
  virtual void ShowLuckButtons(bool shown) = 0;
  // Which spin buttons show (free, or coins and advert).
  virtual void SetLuckUIState() = 0;
  // The luck bar, tweened or set at once.
  virtual void SetLuckBarState(bool needAni) = 0;

  // --- the tutorial: its one-off hints for `map` (every fixed step of the map)
  virtual void TutorialHints(Map& map) = 0;

  // --- the avatar, for the floors below it (each does nothing, or answers
  // null or "may pay", while there is no avatar)
  virtual pm::Node* PlayerNode() const = 0;
  // Where coins fly to the avatar.
  virtual pm::Node* PlayerCoinNode() const = 0;
  // A flying coin reached the avatar.
  virtual void PlayerCoinArrived() = 0;
  // False from a completed upgrade until the avatar steps onto a pad again.
  virtual bool PlayerMayPay() const = 0;
  virtual void StopPlayerPaying() = 0;
  // The avatar's level changed: it reloads its level record.
  virtual void PlayerLevelChanged() = 0;

 private:
  // Process state: a restart forgets the controller.
  static pm::ProcessLocal<pm::Handle<GameManagerHooks>> current_;
};
