#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class Image;
class Text;
}  // namespace pm

// One entry of the HUD bag: the icon of a carried goods kind and its count.
class bagItem : public pm::Component {
 public:
  pm::Handle<pm::Image> headIma;
  pm::Handle<pm::Text> numLab;

  void Deserialize(pm::PrefabReader& r) override;
};
