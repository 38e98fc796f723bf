#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class SpriteRenderer;
class TextMesh;
}  // namespace pm

// One slot of the lucky wheel: the prize's icon and its label.
class LuckItem : public pm::Component {
 public:
  pm::Handle<pm::SpriteRenderer> head;
  pm::Handle<pm::TextMesh> tips;

  void Deserialize(pm::PrefabReader& r) override;
};
