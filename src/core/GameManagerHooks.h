#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace pm {
class Node;
}
class GameManager;

// What the game state and the shared helpers ask of the scene controller.
// The scene controller implements it and registers itself in
// GameSet.gameManager when its scene starts; while none is registered, the
// calls that need it do nothing.
class GameManagerHooks : public pm::Component {
 public:
  // Plays or stops the background music as the settings say.
  virtual void SetBGMState() = 0;
  // Shows or hides the loading overlay (loadNode).
  virtual void SetLoadingShown(bool shown) = 0;
  // Joystick touch start/end: shows the joystick and lets the avatar move.
  virtual void DealTouchOn(bool isOn) = 0;
  virtual void ShowToast(const std::string& msg) = 0;
  // The avatar's node, or null while there is none.
  virtual pm::Node* PlayerNode() const = 0;
  // The game's own scene controller behind these hooks (null for stand-ins).
  virtual GameManager* AsGameManager() { return nullptr; }
};
