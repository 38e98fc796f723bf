#pragma once
#include <string>

#include "platform/engine/Node.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Text.h"

// Display changes that skip the work when nothing changes: switching a node
// that already is as asked, or giving a label the text it shows, would still
// wake components or rebuild text geometry every step.
class NodeDisplay {
 public:
  static void Show(pm::Node* n, bool on) {
    if (n && n->activeSelf() != on) n->SetActive(on);
  }
  static void SetText(pm::Text* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
  }
  static void SetText(pm::TextMesh* label, const std::string& text) {
    if (label && label->text() != text) label->SetText(text);
  }
};
