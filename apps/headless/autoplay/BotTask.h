#pragma once
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace pm {
class Node;
}

namespace panmire {

// What the autoplay bot goes to do next. Every job is a walk to a floor
// point, then (except a harvest, which is done by walking into the crop)
// standing there until the job is finished.
enum class BotJob {
  Guide,
  Pay,
  CollectBill,
  CollectPile,
  Serve,
  Feed,
  TakeDishes,
  Harvest,
  TakeFromTruck,
  TakeMilk,
  Throw,
  Pickup,  // walk into a boost pick-up; its offer panel is then answered
  Wait
};

struct BotTask {
  BotJob job = BotJob::Wait;
  pm::Vector3 goal{0.0f};
  // The station, pile or crop the job is about (a pad's station for a
  // payment); the job is over once it is gone.
  pm::Handle<const pm::Node> target;
  // Pay: the pad paid into (MapPad::node).
  pm::Handle<const pm::Node> pad;
  int index = -1;         // the station's place in its map list (pays, desks, machines)
  float seconds = 0;      // Wait: how long
  bool walkInto = false;  // done by arriving (a crop), not by standing there
};

const char* BotJobName(BotJob job);

}  // namespace panmire
