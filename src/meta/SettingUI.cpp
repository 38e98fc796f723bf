/*
 * Shows the player's switches and passes the panel's other buttons on to the services behind them.
 * The three switch handlers share one path: Flip changes a flag in the user's record and saves it,
 * then SetUIState redraws the switches from the record, so the picture follows the stored value.
 * The remaining handlers play the click sound and hand over to the game, the store or the
 * publisher's pages without keeping any state here.
 */
#include "meta/SettingUI.h"

#include "core/AudioManager.h"
#include "core/ButtonBinding.h"
#include "core/GameManagerHooks.h"
#include "core/GameSet.h"
#include "core/NodeDisplay.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "publisher/IAPTool.h"
#include "publisher/PXNSDKManager.h"

namespace {
// Places the knob at x = 35 for on and -35 for off and colours the background to match. A knob
// with a RectTransform is moved by its anchored position, another by its plain local position; a
// missing knob or background is skipped.
void ShowSwitch(const pm::Handle<pm::Image>& bg, const pm::Handle<pm::Node>& knob, bool on, const pm::Vector4& onLook,
                const pm::Vector4& offLook) {
  if (pm::Node* k = knob.get()) {
    pm::Vector2 at(on ? SettingUI::kKnobX : -SettingUI::kKnobX, 0);
    if (auto* rt = k->GetComponent<pm::RectTransform>())
      rt->SetAnchoredPosition(at);
    else
      k->SetLocalPosition({at.x, at.y, 0});
  }
  if (pm::Image* i = bg.get()) i->color = on ? onLook : offLook;
}

// The record's settings are optional, so the first use creates them with their defaults. The
// result refers into the record itself, which is why Flip can change it in place and then save.
SetData& Settings() {
  UserData& u = GameSet::Instance().userData;
  if (!u.setData) u.setData = SetData();
  return *u.setData;
}

// Takes a pointer to the member, so one function serves all three switches. The whole record is
// saved on each flip.
void Flip(bool SetData::*which) {
  SetData& s = Settings();
  s.*which = !(s.*which);
  GameSet::Instance().SaveUserData();
}
}  // namespace

void SettingUI::Awake() {
  PopUpPanel::Awake();
  ButtonBinding::Bind(musicBtn.get(), this, &SettingUI::AudioClick);
  ButtonBinding::Bind(shakeBtn.get(), this, &SettingUI::ShakeClick);
  ButtonBinding::Bind(joyBtn.get(), this, &SettingUI::JoyClick);
  ButtonBinding::Bind(userTermsBtn.get(), this, &SettingUI::YHXYClick);
  ButtonBinding::Bind(privacyBtn.get(), this, &SettingUI::YSZCClick);
  ButtonBinding::Bind(restoreBtn.get(), this, &SettingUI::ResetBuyClick);
  ButtonBinding::Bind(languageBtn.get(), this, &SettingUI::LanguageClick);
  ButtonBinding::Bind(copyBtn.get(), this, &SettingUI::CopyClick);
  ButtonBinding::Bind(pasteBtn.get(), this, &SettingUI::PasteClick);
  ButtonBinding::Bind(recordingBtn.get(), this, &SettingUI::RecordingClick);
}

void SettingUI::ShowUI() {
  // The node is switched on before its contents are set and the base class opens the panel.
  node()->SetActive(true);
  SetUIState();
  PopUpPanel::ShowUI();
}

void SettingUI::SetUIState() {
  const SetData& s = GameSet::Instance().settings();
  ShowSwitch(musicBg, musicIcon, s.music, onIma, offIma);
  ShowSwitch(shakeBg, shakeIcon, s.shake, onIma, offIma);
  ShowSwitch(joyBg, joyIcon, s.joy, onIma, offIma);
  // The user terms are a page of their own; the policy page links them too.
  NodeDisplay::Show(YHXYNode.get(), true);
  // Earlier purchases come back on any store that can replay them.
  NodeDisplay::Show(RestoreNode.get(), true);
  // The recording's row appears only while there is a recording to hand over; this is asked again
  // at each redraw.
  NodeDisplay::Show(recordingNode.get(), pm::Services::Get().sessionDownload.available());
}

void SettingUI::AudioClick() {
  AudioManager::Play(&Matter::BtnAudio);
  Flip(&SetData::music);
  SetUIState();
  // Comes after the flip, so that the music is set by the new value and not the old one.
  if (auto* door = GameManagerHooks::Current()) door->SetBGMState();
}

void SettingUI::ShakeClick() {
  AudioManager::Play(&Matter::BtnAudio);
  Flip(&SetData::shake);
  SetUIState();
}

void SettingUI::JoyClick() {
  AudioManager::Play(&Matter::BtnAudio);
  Flip(&SetData::joy);
  SetUIState();
}

void SettingUI::YHXYClick() {
  AudioManager::Play(&Matter::BtnAudio);
  PXNSDKManager::Instance().OpenUserTermURL();
}

void SettingUI::YSZCClick() {
  AudioManager::Play(&Matter::BtnAudio);
  PXNSDKManager::Instance().OpenPolicyPop();
}

// Only starts the restore; nothing on this panel changes here.
void SettingUI::ResetBuyClick() {
  AudioManager::Play(&Matter::BtnAudio);
  IAPTool::Instance().RestorePurchases();
}

void SettingUI::LanguageClick() {
  AudioManager::Play(&Matter::BtnAudio);
  GameSet& g = GameSet::Instance();
  // Switches between two languages: Chinese goes to English, and whatever else is set goes to
  // Chinese.
  g.SetLanguage(g.nowLan() == Lan::Ch ? Lan::En : Lan::Ch);
}

void SettingUI::CopyClick() {
  AudioManager::Play(&Matter::BtnAudio);
  GameSet::Instance().CopyProgress();
}

void SettingUI::PasteClick() {
  AudioManager::Play(&Matter::BtnAudio);
  GameSet::Instance().PasteProgress();
}

void SettingUI::RecordingClick() {
  AudioManager::Play(&Matter::BtnAudio);
  const pm::SessionDownload& d = pm::Services::Get().sessionDownload;
  // offer() is called only if a recording is available, and both a missing recording and a failed
  // handover end in the same warning.
  if (!d.available() || !d.offer()) pm::Log::Warning("SettingUI: the session's recording could not be handed over");
}

void SettingUI::Deserialize(pm::PrefabReader& r) {
  PopUpPanel::Deserialize(r);
  r.Ref("musicBg", musicBg);
  r.Ref("shakeBg", shakeBg);
  r.Ref("joyBg", joyBg);
  r.NodeRef("musicIcon", musicIcon);
  r.NodeRef("shakeIcon", shakeIcon);
  r.NodeRef("joyIcon", joyIcon);
  r.Get("onIma", onIma);
  r.Get("offIma", offIma);
  r.NodeRef("YHXYNode", YHXYNode);
  r.NodeRef("RestoreNode", RestoreNode);
  r.NodeRef("musicBtn", musicBtn);
  r.NodeRef("shakeBtn", shakeBtn);
  r.NodeRef("joyBtn", joyBtn);
  r.NodeRef("userTermsBtn", userTermsBtn);
  r.NodeRef("privacyBtn", privacyBtn);
  r.NodeRef("restoreBtn", restoreBtn);
  r.NodeRef("languageBtn", languageBtn);
  r.NodeRef("copyBtn", copyBtn);
  r.NodeRef("pasteBtn", pasteBtn);
  r.NodeRef("recordingNode", recordingNode);
  r.NodeRef("recordingBtn", recordingBtn);
}
