#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/CachedScreenRect.h"
#include "core/GameManagerHooks.h"
#include "core/PrefabRef.h"
#include "game/CameraFit.h"
#include "meta/BoostPickups.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace pm {
class Animation;
class AudioSource;
class Camera;
class Canvas;
class CanvasGroup;
class Image;
class Node;
class RectTransform;
class Text;
}  // namespace pm
class bagItem;
class HudMenu;
class JoysticksPanel;
class LuckRotate;
class Map;
class PayPalGiveMoneyTipsUI;
class Player;
class PopUpPanel;
class TakePriceUI;

// The controller of the game scene. It brings the scene up (the game state's
// start-up, the saved map, the avatar, the joystick, the camera
// introduction), applies the online parameters shortly after, and runs the
// game's central fixed step: interstitial pacing, autosave, camera follow,
// HUD, boost pickups and flags, the order list and the network sign. It also
// owns the music, the joystick callbacks and the HUD's shared operations
// (bag, toasts, flying icons, camera flights, panel openers).
class GameManager : public GameManagerHooks {
 public:
  static constexpr float kIntroSize = 7.0f;
  static constexpr float kFollow = 0.3f;
  // The camera stops following once it is this near where it should be (no
  // creeping by fractions of a pixel after the avatar stops).
  static constexpr float kFollowSnap = 0.002f;
  static constexpr float kTeachHideDistance = 3.0f;
  // The preference that says the player has walked: the movement hint stays away.
  static constexpr const char* kMoveHintDone = "MoveHintDone";
  static constexpr float kSpawnYaw = -155.0f;
  static constexpr int kAddCoin = 5;

  // The scene controller of the current scene; null while there is none
  // (or while a stand-in is registered). Below the roof, GameManagerHooks::Current().
  static GameManager* Get();

  // --- run time (the map, the avatar, the boost flags, the order list and
  // the pick-up slots are the door's)
  std::vector<pm::Handle<::bagItem>> allBagItem;
  bool showDoubleBtn = false;
  bool lookPlayer = true;
  float saveDataTimer = 1;
  bool canChange = false;

  // --- scene references (those the floors below use are the door's)
  pm::Handle<JoysticksPanel> touch;
  std::vector<pm::Handle<pm::Image>> touchNeedHide;
  pm::Handle<pm::Camera> UICam;
  pm::Handle<pm::Node> MapNode;
  pm::Handle<pm::AudioSource> bgm;
  pm::Handle<pm::Text> coinNum, moneyNum;
  pm::Handle<pm::Animation> circleUIAni;
  pm::Handle<pm::Node> teachNode, redNode, NOADBtnNode, storeBtnNode, MoreGameBtnNode, DoubleCoinBtnNode;
  pm::Handle<pm::Node> PayPalBtn, dollerNode, netError;
  pm::Handle<pm::Node> doubleCoinTimeShowNode, takeMoreTimeShowNode, eatSpeedTimeShowNode, dealSpeedTimeShowNode;
  pm::Handle<pm::Text> doubleCoinTimeLab, takeMoreTimeLab, eatSpeedTimeLab, dealSpeedTimeLab;
  pm::Handle<pm::Node> AllUI, FlyNodeUI, bagItemUI;
  PrefabRef bagItem;  // the bag entry template
  pm::Handle<pm::Node> toastUINode;
  pm::Handle<pm::CanvasGroup> writeBG;
  pm::Handle<pm::Node> loadNode;
  pm::Handle<PopUpPanel> skinUI, settingUI, storeUI, addCoinUI, doubleCoinUI, moreTakeUI, dealSpeedUI, eatSpeedUI,
      payPalMainUI, payPalCountTipsUI;
  pm::Handle<TakePriceUI> takePriceUI;
  pm::Handle<PayPalGiveMoneyTipsUI> payPalGiveMoneyTipsUI;
  // The wheel view's HUD: its root, its button group (hidden while the wheel
  // turns), the spin buttons, its close button, the luck bar, and the HUD
  // group it hides.
  pm::Handle<pm::Node> LuckRotateUI, AllLuckBtn, FreeLuckNode, ADLuckNode, CoinLuckNode, CloseLuckNode, HideGroup;
  pm::Handle<pm::Text> luckBarNum;
  pm::Handle<pm::Image> barIma;
  // Buttons whose nodes have no other role: +5 coins, skins, settings, the seller's yes and no.
  pm::Handle<pm::Node> addCoinBtnNode, skinBtnNode, settingBtnNode, NoADYesBtnNode, NoADNoBtnNode;
  // The HUD's top band (coin bar, menu): on an upright screen the camera
  // keeps the map's far edge below it.
  pm::Handle<pm::Node> topBand;
  pm::Handle<HudMenu> hudMenu;  // the folded buttons' menu

  // --- scene controller
  void SetMapAndPlayer();
  void SetBGM(bool isDance) override;
  void SetBGMState() override;
  void SetMusicVolume(float volume) override;
  void SetUserMoneyState();
  void CheckAllOrder();
  void DealAngle(float angle);
  void DealDir(pm::Vector2 dir);
  void DealTouchOn(bool isOn) override;
  // The HUD's add-coin button: 5 coins once a rewarded advert has paid.
  void AddCoin();
  // The tutorial's start or resume check (once per scene start).
  void CheckTeachState();
  // Whether the player has ever walked away from a map's start (saved in the preferences).
  static bool MoveHintDone();
  // The offer panels, from the pick-ups and the HUD: each consumes a pick-up of its slot.
  void ShowAddCoinUIClick() override;
  void ShowDoubleCoinUIClick() override;
  void ShowMoreTakeUIClick() override;
  void ShowAddEatSpeedUIClick() override;
  void ShowAddDealSpeedUIClick() override;
  void TutorialHints(Map& map) override;

  // --- HUD
  void ShowBag();
  void ShowToast(const std::string& msg) override;
  void FlyObj(const PrefabRef& target, pm::Vector3 startPos, pm::Vector3 endPos, int flyNum, Action everyCall,
              Action call) override;
  static pm::Vector3 BackUIPos(const pm::Node& target, const pm::Camera& cam);
  void LookSomeWhere(const pm::Node& target, Action call) override;
  void NextLevelAni(Action call) override;
  void HideSome() override;
  void ShowSome() override;
  void HideAllUI();
  void ShowSkinUIClick();
  void ShowSettingUIClick();
  void ShowStoreUIClick();
  void ShowPaypalMainPageUI() override;
  void ShowPaypalTipUI(int value) override;
  void ShowTakePriceUI(AllLuckKind kind, const std::string& msg, const std::string& skinID, int moneyNum) override;
  // Every pop-up panel open now, in the order the HUD lists them.
  std::vector<PopUpPanel*> OpenPanels() const;

  // --- the lucky wheel's view (the wheel is the map's)
  static constexpr int kLuckCoinPrice = 100;
  void FreeLuckBtnClick();
  void CoinLuckBtnClick();
  void ADLuckBtnClick();
  void CloseLuckUI();
  void SetLuckUIState() override;
  void SetLuckBarState(bool needAni) override;
  void ShowLuckView(bool open) override;
  void ShowLuckButtons(bool shown) override;
  // The percentage the luck bar shows after `spins` spins, and its text.
  static float LuckBarValue(int spins);
  static std::string LuckBarText(int spins);
  void OpenMoreGame();
  void YesClick();
  void NoClick();
  void SetLoadingShown(bool shown) override;
  void SetHudShown(bool shown) override;

  // --- camera
  // The orthographic size the map is seen at on this screen (CameraFit).
  float PlaySize() const;
  // Where the camera rig should stand for the avatar's place: over the
  // avatar, kept inside the map's view box. The rig's place without a map
  // or an avatar.
  pm::Vector3 FollowTarget() const;
  // The screen as the camera's fit sees it.
  CameraFit::Screen FitScreen() const;
  float PlaySize(const CameraFit::Screen& screen) const;
  pm::Vector3 FollowTarget(const CameraFit::Screen& screen) const;

  // --- the avatar, for the floors below it
  pm::Node* PlayerNode() const override;
  pm::Node* PlayerCoinNode() const override;
  void PlayerCoinArrived() override;
  bool PlayerMayPay() const override;
  void StopPlayerPaying() override;
  void PlayerLevelChanged() override;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  void WireJoystick();
  // The HUD buttons call the operations they stand for.
  void BindButtons();
  void CameraIntroduction();
  void ApplyOnlineParameters();
  void InterstitialPacing(float dt);
  void Autosave(float dt);
  void FollowPlayer();
  void BoostFlags();
  void ShowUpgradeButtons();
  void UpdateNetworkSign();
  // The avatar has walked away from its start: the movement hint goes, for good.
  void MovedAway();
  void UpdateBagEntry(size_t i, AllGoodsKind kind, int count);
  void OpenPanel(pm::Handle<PopUpPanel>& panel, const char* event);
  // An offer panel opens; a pick-up of its slot lying there goes (and the record is saved when `save`).
  void OpenOffer(pm::Handle<PopUpPanel>& panel, BoostPickups::Slot slot, bool save);
  LuckRotate* Wheel() const;
  // Bag kinds in first-carried order with their counts (reused every step).
  std::vector<std::pair<AllGoodsKind, int>> bagKinds_;
  pm::Quaternion introRotation_{1, 0, 0, 0};
  // The camera's size follows the screen once the introduction has zoomed out.
  bool sizeFollowsScreen_ = false;
  // The HUD's canvas and its top band, found once; the band's place on screen.
  mutable pm::Handle<pm::Canvas> hudCanvas_;
  mutable pm::Handle<pm::RectTransform> bandRect_;
  mutable CachedScreenRect bandPlace_;
  bool moveHintDone_ = false;  // MovedAway has saved it in this scene
};
