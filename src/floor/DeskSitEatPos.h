#pragma once
#include "platform/engine/Handle.h"

namespace pm {
class Node;
}

// One seat of a desk: where the seated customer sits and which way it faces.
// EatPos belongs to the seat as authored; nothing reads it.
struct DeskSitEatPos {
  pm::Handle<pm::Node> SitPos;
  pm::Handle<pm::Node> EatPos;
};
