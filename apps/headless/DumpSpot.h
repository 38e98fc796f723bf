#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Math.h"

namespace panmire {

// A station's hand-over spot, named as scripts name it after `walk @`: the
// way to one station entry under the dump's "map", then "in" (where a
// carrier stands to give to it) or "out" (to take from it), read from the
// entry's "spots". In a list a word picks the entries whose "tag", "kind" or
// "index" it is (a number picks by place in a list without indices), and the
// words narrow until one entry is left:
//   machines/0/in   desks/-1/out   truck/out   coinPiles/0/out   farms/0/out
//   pads/PlayerUp/in   pads/Unlock/Desk/1/in   pads/MachineUp/0/in   pads/Throw/in
// Returns "" with the spot in `at`, or what is wrong with the name.
std::string FindSpot(const nlohmann::json& map, std::string_view name, pm::Vector3& at);

}  // namespace panmire
