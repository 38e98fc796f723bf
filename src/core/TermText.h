#pragma once
#include <string>

#include "platform/engine/Component.h"

// A label of a panel or the HUD whose text is a localisation term: the Text
// on the same node shows the term's translation from the moment it wakes.
// The content check proves every such term is translated.
class TermText : public pm::Component {
 public:
  std::string term;

  void Awake() override;
  void Deserialize(pm::PrefabReader& r) override;
};
