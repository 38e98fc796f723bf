/*
 * Checks how panmire::FindSpot resolves a slash-separated name against a JSON map, giving either a
 * position or a refusal text. Map() supplies one small map, parsed once and shared by a table of
 * cases. Rows without a refusal fragment compare the position found; the others look for the
 * fragment in the returned text and check that the output was left alone.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "headless/DumpSpot.h"

namespace {

using nlohmann::json;

// A dump's map as the game writes it, cut down to what spots are found by.
json Map() {
  // The VIP desk is second in its list but has index -1, so "desks/-1/out" must match the index
  // field, not the position. The coin pile has no index, so "coinPiles/0/out" relies on its place
  // in the list. The empty workers, null truck and null farm spots each feed a refusal row.
  return json::parse(R"({
    "index": 0, "truck": null, "workers": [],
    "machines": [
      {"index": 0, "kind": "KFC_Machine", "out": 3, "spots": {"in": [1, 0, 2], "out": [3, 0, 4]}},
      {"index": 1, "kind": "Juice_Machine", "out": 0, "spots": {"in": [5, 0, 6], "out": [7, 0, 8]}}],
    "desks": [
      {"index": 0, "vip": false, "spots": {"in": [9, 0, 9], "out": [9, 0, 9]}},
      {"index": -1, "vip": true, "spots": {"in": [-9, 0, -9], "out": [-9, 0, -8]}}],
    "farms": [{"index": 0, "kind": "Wheat_Farm", "spots": {"in": null, "out": null}}],
    "coinPiles": [{"coins": 20, "spots": {"in": null, "out": [2, 0, -1]}}],
    "pads": [
      {"tag": "PlayerUp", "kind": null, "index": null, "spots": {"in": [-3, 0, 3], "out": null}},
      {"tag": "Unlock", "kind": "Machine", "index": 0, "spots": {"in": [10, 0, 0], "out": null}},
      {"tag": "Unlock", "kind": "Desk", "index": 0, "spots": {"in": [11, 0, 0], "out": null}},
      {"tag": "Unlock", "kind": "Desk", "index": 1, "spots": {"in": [12, 0, 0], "out": null}},
      {"tag": "MachineUp", "kind": "KFC_Machine", "index": 0, "spots": {"in": [13, 0, 0], "out": null}},
      {"tag": "Throw", "kind": null, "index": null, "spots": {"in": [14, 0, 0], "out": null}}]
  })");
}

// Names picked by words through lists and keys, and the clear refusals a
// script gets for a name that does not single out one spot.
TEST(DumpSpotTest, ANameSinglesOutOneStationsSpotOrSaysWhyNot) {
  // Each word narrows the candidates: of six pads, "Unlock" keeps three and "Desk" two, so
  // "pads/Unlock/Desk/in" is refused, while adding "1" leaves the pad at {12, 0, 0}.
  struct Case {
    const char* name;
    pm::Vector3 at;   // when found
    const char* why;  // a part of the refusal, else null
  } cases[] = {
      {"machines/0/in", {1, 0, 2}, nullptr},
      {"machines/1/out", {7, 0, 8}, nullptr},
      {"machines/Juice_Machine/in", {5, 0, 6}, nullptr},
      {"desks/-1/out", {-9, 0, -8}, nullptr},
      {"coinPiles/0/out", {2, 0, -1}, nullptr},
      {"pads/PlayerUp/in", {-3, 0, 3}, nullptr},
      {"pads/Unlock/Machine/0/in", {10, 0, 0}, nullptr},
      {"pads/Unlock/Machine/in", {10, 0, 0}, nullptr},
      {"pads/Unlock/Desk/1/in", {12, 0, 0}, nullptr},
      {"pads/MachineUp/0/in", {13, 0, 0}, nullptr},
      {"pads/Throw/in", {14, 0, 0}, nullptr},
      {"pads/Unlock/Desk/in", {}, "holds 2 that fit"},
      {"pads/in", {}, "holds 6 that fit"},
      {"machines/5/in", {}, "no entry of map/machines is \"5\""},
      {"pads/Unlock/Farm/0/in", {}, "no entry of map/pads/Unlock is \"Farm\""},
      {"farms/0/out", {}, "has no \"out\" spot now"},
      {"pads/PlayerUp/out", {}, "has no \"out\" spot now"},
      {"truck/out", {}, "not a station"},
      {"workers/0/in", {}, "map/workers is empty"},
      {"lifts/0/in", {}, "map has no \"lifts\""},
      {"machines/0", {}, "\"in\" or \"out\""},
      {"machines/0/raw", {}, "\"in\" or \"out\""},
  };
  json map = Map();
  for (const Case& c : cases) {
    // EXPECT failures don't stop the loop, so the trace tells which row failed.
    SCOPED_TRACE(c.name);
    // No spot in the map has 99 as a coordinate, so a stray write on refusal shows up.
    pm::Vector3 at(99.0f);
    std::string err = panmire::FindSpot(map, c.name, at);
    if (c.why) {
      EXPECT_NE(err.find(c.why), std::string::npos) << err;
      EXPECT_EQ(at, pm::Vector3(99.0f)) << "nothing found, nothing set";
    } else {
      EXPECT_EQ(err, "");
      EXPECT_EQ(at, c.at);
    }
  }
}

}  // namespace
