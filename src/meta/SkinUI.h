#pragma once
#include <vector>

#include "core/PopUpPanel.h"
#include "platform/ui/PointerEvent.h"

namespace pm {
class Button;
class RectTransform;
class Text;
}  // namespace pm
class Event_OnVessaEvent;
class SkinItem;
class SkinNode;

// The skin panel: the owned skins in a carousel the player swipes, a button
// to wear the centred one, and the shop's offer cards (one skin for adverts,
// up to two for gems), drawn anew every hour.
class SkinUI : public PopUpPanel {
 public:
  pm::Handle<Event_OnVessaEvent> touch;  // the drag area over the carousel
  pm::Handle<pm::Text> rockLab, timerLab;
  std::vector<pm::Handle<SkinItem>> allItem;
  pm::Handle<pm::Node> sellSkinNode, takeNode, isTakedNode, RockNode;
  pm::Handle<pm::Button> takeBtn;
  pm::Handle<pm::RectTransform> carouselView;  // the window where the carousel shows

  // The scene's carousel (the scene controller's skinNode), or null.
  SkinNode* skinNode() const;

  void ShowUI() override;
  void HideUI() override;
  // Advert skins watched enough become owned; the offer cards and the carousel are drawn again.
  void SetUIState();
  // The wear button, for the centred skin.
  void SetSkinBtnState();
  void DealTouchStart(bool isOn);
  void DealTouchDrag(pm::Vector2 drag);
  // "hh:mm:ss", always three fields.
  static std::string DealTime(int64_t seconds);

  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  void Wear();
  void ShowSkinNode(bool on);
  std::vector<pm::Vector4> cardWindows_;
};
