/*
 * Loads a machine's path points after the base class has read its own data, and looks up a point's
 * position afresh on each call.
 */
#include "floor/PathMachine.h"

#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"

void PathMachine::Deserialize(pm::PrefabReader& r) {
  Machine::Deserialize(r);
  r.NodeRef("startPos", startPos);
  r.NodeRef("changePos", changePos);
  r.NodeRef("endPos", endPos);
}

pm::Vector3 PathMachine::At(const pm::Handle<pm::Node>& point) const {
  const pm::Node* n = point.get();
  return n ? n->position() : node()->position();
}
