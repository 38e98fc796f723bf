/*
 * Runs a UI raycast at the point and walks from the node it hit up through the parents, so a press
 * landing on a child still counts as reaching the target.
 */
#include "headless/touch/Reachable.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/ui/UIEventSystem.h"

namespace panmire {

namespace {

bool IsSelfOrBelow(const pm::Node* top, const pm::Node* n) {
  for (; n; n = n->parent())
    if (n == top) return true;
  return false;
}

}  // namespace

std::string CheckReachable(pm::Engine& e, pm::Vector2 screen, const pm::Node* target, const std::string& what) {
  auto* ui = e.FindSystem<pm::UIEventSystem>();
  if (!ui) return "there is no UI canvas";
  pm::Node* hit = ui->Raycast(screen);
  if (!hit) return what + " does not take the pointer (no raycast target at its centre)";
  // A hit on the target's own parent also counts as covered.
  if (!IsSelfOrBelow(target, hit)) return what + " is covered by \"" + hit->Path() + "\"";
  return "";
}

}  // namespace panmire
