#pragma once
#include "platform/engine/Component.h"

namespace pm {

class Node;

// Fades and locks a whole UI subtree: alphas multiply down the hierarchy;
// a group that is not interactable disables the buttons and fields below it;
// one that does not block raycasts lets the pointer through to what is behind.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Stops the walk up: groups above this one do not apply below it.
  bool ignoreParentGroups = false;

  // Product of the enabled groups' alphas on `n` and its ancestors.
  static float EffectiveAlpha(const Node* n);
  // False when an enabled group on `n` or above has blocksRaycasts off
  // (the pointer then passes through the graphics there).
  static bool CanReceiveRaycasts(const Node* n);
  // False when an enabled group on `n` or above has interactable off.
  static bool Interactable(const Node* n);

  void Deserialize(PrefabReader& r) override;
};

}  // namespace pm
