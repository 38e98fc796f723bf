#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class Button;
class Node;
class RectTransform;
class Text;
}  // namespace pm
class SkinUI;

// One offer card of the skin panel: a skin bought with gems, unlocked by
// watching adverts (with its count), or already owned.
class SkinItem : public pm::Component {
 public:
  static constexpr const char* kPlacement = "Skin";

  pm::Handle<pm::Node> buyByRock, isHaveNode, buyByAD;
  pm::Handle<pm::Text> priceLab, adLab;
  pm::Handle<pm::Button> buyByRockBtn, buyByADBtn;
  pm::Handle<pm::RectTransform> view;  // the window where the card's model shows

  // Shows skin `id` on card `index`; `panel` is redrawn after a purchase or a reward.
  void SetState(int index, const std::string& id, SkinUI& panel);

  void Deserialize(pm::PrefabReader& r) override;
};
