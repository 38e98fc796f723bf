#pragma once
#include <optional>

#include "platform/engine/Math.h"

// Where a carrier stands to hand over at a station: `in` to give to it
// (goods, coins), `out` to take from it; none where the station has no such
// side or nothing to take now. Each is a floor point inside the volume that
// serves it, so standing still there makes the hand-over happen. What the
// dump shows as "in"/"out", what staff and the bot walk to.
struct HandOver {
  std::optional<pm::Vector3> in, out;
};
