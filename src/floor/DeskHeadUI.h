#pragma once
#include <vector>

#include "core/PrefabRef.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace pm {
class Image;
class Node;
class RectTransform;
class Text;
}  // namespace pm
class Desk;

// The order bubble over a desk, on the HUD: one entry per order line of the
// party being served (the dish's icon and how many are still wanted). It
// shows while that party wants something and follows the desk's bubble
// anchor every frame. Entries are made once and reused.
class DeskHeadUI : public pm::Component {
 public:
  static constexpr float kEntryGap = 4.0f;
  static constexpr float kPadding = 10.0f;

  pm::Handle<pm::Node> AllUINode;  // the bubble
  pm::Handle<pm::Node> ItemNode;   // parent of the entries
  PrefabRef Item;                  // one entry, with children "head" (an image) and "num" (a text)
  pm::Handle<Desk> father;

  void SetState(Desk* desk);
  // Shows the order lines of the desk's party, in line order.
  void SetUIState();

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  struct Entry {
    pm::Handle<pm::Node> node;
    pm::Handle<pm::Image> head;
    pm::Handle<pm::Text> num;
  };
  // The entry at `i`, made when the bubble has fewer; null when it cannot be made.
  Entry* EntryAt(size_t i);
  bool Wanted() const;
  void Layout(size_t shown);
  std::vector<Entry> entries_;
  pm::Vector2 placedAt_{-1e9f, -1e9f};               // where the bubble was last put
  pm::Handle<pm::RectTransform> rect_, bubbleRect_;  // its own, and the bubble's
};
