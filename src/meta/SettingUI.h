#pragma once
#include "core/PopUpPanel.h"
#include "platform/engine/Math.h"

namespace pm {
class Button;
class Image;
}  // namespace pm

// The settings panel: switches for the music, vibration and the joystick
// (each shows its state and is saved at once), the language, the progress
// code copied and pasted, the privacy policy and user terms pages,
// restoring purchases, and the session's recording when there is one.
class SettingUI : public PopUpPanel {
 public:
  static constexpr float kKnobX = 35.0f;  // the knob's x, + when on

  pm::Handle<pm::Image> musicBg, shakeBg, joyBg;                        // switch backgrounds
  pm::Handle<pm::Node> musicIcon, shakeIcon, joyIcon;                   // switch knobs
  pm::Vector4 onIma{0.3f, 0.8f, 0.4f, 1}, offIma{0.7f, 0.7f, 0.7f, 1};  // the backgrounds' two looks
  pm::Handle<pm::Node> YHXYNode, RestoreNode;
  pm::Handle<pm::Node> musicBtn, shakeBtn, joyBtn, userTermsBtn, privacyBtn, restoreBtn;
  pm::Handle<pm::Node> languageBtn, copyBtn, pasteBtn, recordingNode, recordingBtn;

  void ShowUI() override;
  void SetUIState();
  void AudioClick();
  void ShakeClick();
  void JoyClick();
  void YHXYClick();
  void YSZCClick();
  void ResetBuyClick();
  // The other language (the game starts again in it).
  void LanguageClick();
  void CopyClick();
  void PasteClick();
  // Hands the session's recording to the player (downloaded on the web).
  void RecordingClick();

  void Awake() override;
  void Deserialize(pm::PrefabReader& r) override;
};
