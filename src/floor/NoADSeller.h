#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class Animator;
class AudioSource;
class Camera;
class Node;
}  // namespace pm

// The character on the later maps who offers the advert-free mode. Near him
// his tune takes over from the music; when the avatar walks into his
// "Seller" volume the view closes in on him, he types out his line and the
// scene controller's dialog offers the mode (accept buys, decline closes).
class NoADSeller : public pm::Component {
 public:
  static constexpr float kZoomTime = 0.5f;
  static constexpr float kCloseFieldOfView = 74.0f;
  static constexpr float kTypeTime = 3.0f;
  static constexpr float kButtonsDelay = 0.5f;
  static constexpr float kButtonsPop = 0.2f;

  pm::Handle<pm::AudioSource> source;  // his own tune
  float disMax = 10, disMin = 3;
  pm::Handle<pm::Animator> seller;  // "dance" while he is not talking
  pm::Handle<pm::Camera> camNode;   // the close-up
  pm::Handle<pm::Node> playerGo;    // where the avatar stands while he talks
  bool isShowing = false;           // the dialog is open
  std::string tune;                 // sound recipe of his tune

  // The avatar came into his volume: the close-up, the typed line, then the
  // buttons. Ignored while the dialog is open (the avatar is moved into the
  // volume again as it is put at playerGo).
  virtual void OpenTalkUI();
  virtual void CloseTalkUI();
  // His tune and the music by the avatar's distance, and the idle-dance permission.
  void FixedUpdate() override;
  void Awake() override;
  void Deserialize(pm::PrefabReader& r) override;
};
