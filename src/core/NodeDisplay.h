#pragma once
#include <string>
#include <type_traits>

#include "platform/engine/Node.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Text.h"

// The one way the game shows or hides a node (activates or deactivates it;
// none is nothing to do), and labels' texts. Both skip the work when nothing
// changes: giving a label the text it shows would still rebuild its geometry
// every step. (Sinking a pad's marker out of sight is PayStep::SetShown, a
// floating label's shrinking is TipsUI.)
class NodeDisplay {
 public:
  static void Show(pm::Node* n, bool on) {
    if (n && n->activeSelf() != on) n->SetActive(on);
  }
  // The node a handle names, or the node of the component it names.
  template <class T>
  static void Show(const pm::Handle<T>& h, bool on) {
    if constexpr (std::is_base_of_v<pm::Node, T>)
      Show(h.get(), on);
    else if (T* c = h.get())
      Show(c->node(), on);
  }
  static void SetText(pm::Text* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
  }
  static void SetText(pm::TextMesh* label, const std::string& text) {
    if (label && label->text() != text) label->SetText(text);
  }
};
