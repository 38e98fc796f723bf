#pragma once
#include <string>

#include "platform/engine/Component.h"

// A label that shows a localisation term: the Text on the same node gets
// the term's translation as the node wakes (and again when the term is set).
// A term missing from a loaded locale file is a content problem (the
// prefab does not build).
class LocText : public pm::Component {
 public:
  std::string term;

  // Shows `t` from now on.
  void SetTerm(const std::string& t);

  void Awake() override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  void Apply();
};
