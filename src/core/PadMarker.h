#pragma once

#include "platform/engine/Handle.h"

namespace pm {
class Node;
class PrefabReader;
class TextMesh;
}  // namespace pm

// The look of a pad's marker, shared by every pad of the game.
class PadMarker {
 public:
  static constexpr float kPressedScale = 1.3f;
  static constexpr float kScaleTime = 0.2f;
  static constexpr float kShownHeight = 0.1f;

  // The avatar stepped on the pad: the marker grows to 1.3 in 0.2 s.
  static void Press(pm::Node* marker);
  // The avatar left: back to 1 in 0.2 s.
  static void Release(pm::Node* marker);
  // Shown markers sit at local height 0.1, hidden ones at `hiddenHeight`
  // (below the floor); local x and z are kept. An upgrade pad hides through
  // its PayStep (which then takes nothing); an unlock pad lowers itself,
  // trigger and all.
  static void SetShown(pm::Node* marker, bool shown, float hiddenHeight);
  // An upgrade pad's contents: below the top level the "can upgrade" sign
  // and the coins `left`, at it the "max" sign; "LV " + (level + 1) either
  // way. Labels are rewritten only when their text changes.
  // Reads the content fields every upgrade pad's owner has, by their names
  // ("TipNode", "allUI", "canUpNode", "maxNode", "payNumLab", "levelNumLab").
  static void ReadFields(pm::PrefabReader& r, pm::Handle<pm::Node>& TipNode, pm::Handle<pm::Node>& allUI,
                         pm::Handle<pm::Node>& canUpNode, pm::Handle<pm::Node>& maxNode,
                         pm::Handle<pm::TextMesh>& payNumLab, pm::Handle<pm::TextMesh>& levelNumLab);
  static void ShowLevel(pm::Node* canUpNode, pm::Node* maxNode, pm::TextMesh* levelNumLab, pm::TextMesh* payNumLab,
                        int level, int left, bool isMax);
};
