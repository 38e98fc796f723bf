#include "headless/autoplay/Autoplay.h"

#include <vector>

#include "characters/Player.h"
#include "farms/FarmForAutoChicken.h"
#include "farms/FarmForCow.h"
#include "farms/FarmItem.h"
#include "floor/Map.h"
#include "floor/TriggerZone.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/physics/Collider.h"
#include "platform/ui/RectTransform.h"

namespace panmire {

void Autoplay::Pause() {
  finger_.Lift();
  busy_ = false;
}

void Autoplay::KeepOut(const Map& map) {
  if (keptOutOf_.get() == &map) return;
  keptOutOf_ = pm::Handle<const Map>::From(&map);
  std::vector<pm::Collider*> volumes;
  map.node()->GetComponentsInChildren(volumes);
  std::vector<pm::WorldShape> bins, crops;
  // The seller's volume too: walking in starts his sales talk.
  for (pm::Collider* c : volumes)
    if (c->isTrigger && (TriggerZones::Of(c->node()->tag) == TriggerZone::Throw ||
                         TriggerZones::Of(c->node()->tag) == TriggerZone::Seller))
      bins.push_back(c->worldShape());
  path_.SetKeepOut(kBinLayer, bins, kKeepOutClearance);
  // Crops and penned animals stay where they are; cows give nothing when
  // touched and free-range chickens roam.
  for (const auto& h : map.farms) {
    const Farm* farm = h.get();
    if (!farm || dynamic_cast<const FarmForCow*>(farm) || dynamic_cast<const FarmForAutoChicken*>(farm)) continue;
    for (const auto& item : farm->allGoods)
      if (const pm::Collider* c = item ? item->node()->GetComponent<pm::Collider>() : nullptr; c && c->isTrigger)
        crops.push_back(c->worldShape());
  }
  path_.SetKeepOut(kCropLayer, crops, kKeepOutClearance);
}

unsigned Autoplay::KeepOutLayers(BotJob job) {
  constexpr unsigned bin = 1u << kBinLayer, crops = 1u << kCropLayer;
  switch (job) {
    case BotJob::Throw: return 0;
    case BotJob::Harvest: return bin;
    default: return bin | crops;
  }
}

void Autoplay::Begin(const BotView& v, double time) {
  task_ = planner_.Next(v);
  pm::Vector3 at = v.player().node()->position();
  KeepOut(v.map());
  planner_.Avoid(v, avoid_);
  path_.Start(at, task_.goal, KeepOutLayers(task_.job), avoid_);
  busy_ = true;
  arrived_ = false;
  elapsed_ = standing_ = sinceCoin_ = 0;
  padLeft_ = task_.job == BotJob::Pay ? Planner::PadLeft(task_, v) : -1;
  float walk = WalkTimeout(glm::length(pm::Vector2(task_.goal.x - at.x, task_.goal.z - at.z)));
  timeout_ = walk + (task_.job == BotJob::Wait ? task_.seconds : kStandLimit);
  if (task_.job == BotJob::Pay) timeout_ = walk + 60.0f;  // the pay step keeps it going; a stall ends it
  pm::Log::Info("autoplay: ", time, " s: ", BotJobName(task_.job), " at (", task_.goal.x, ", ", task_.goal.z,
                ") from (", at.x, ", ", at.z, "), ", v.coins(), " coins, carrying ", v.player().takingGoods.size());
}

void Autoplay::End() {
  busy_ = false;
  // The next job usually walks on: the finger stays down for it unless this one stood still.
  if (arrived_) finger_.Lift();
}

void Autoplay::Frame(pm::Engine& engine, float dt, double time) {
  BotView v = BotView::Now();
  summary_.Observe(time, v);
  if (!v.ready()) {
    Pause();
    return;
  }
  if (finger_.down() && finger_.Stale()) finger_.Lift();
  // An advert covers the screen: the bot waits it out as a player would, its job's clocks stopped.
  if (v.advertShowing()) {
    finger_.Lift();
    return;
  }
  if (Panels(engine, v, time)) return;
  for (int tries = 0; tries < 2; ++tries) {
    if (!busy_) Begin(v, time);
    elapsed_ += dt;
    if (planner_.Finished(task_, v) || Bought(v)) {
      planner_.Done(task_);
      End();
      continue;
    }
    if (elapsed_ <= timeout_ && path_.stalls() <= kMaxStalls) break;
    // Given up: the finger comes off, so a joystick the game let go of (a panel, an advert) is pressed afresh.
    planner_.GiveUp(task_);
    busy_ = false;
    finger_.Lift();
  }
  if (!busy_) return;
  if (!arrived_ && Walk(engine, v, dt)) return;
  Stand(v, dt);
}

bool Autoplay::Walk(pm::Engine& engine, const BotView& v, float dt) {
  if (!finger_.down()) {
    // The joystick may be away or covered for a while (the camera's introduction, a panel).
    if (finger_.Reach(engine).empty()) finger_.Press();
    return true;
  }
  // The game may let go of the joystick under the finger (an advert, a panel): press again.
  if (!v.player().canMove && ++unheard_ > kUnheardFrames) {
    finger_.Lift();
    unheard_ = 0;
    return true;
  }
  if (v.player().canMove) unheard_ = 0;
  if (path_.Steer(v.player().node()->position(), dt, kArrive, finger_)) return true;
  arrived_ = true;
  if (task_.walkInto) {
    planner_.PassGuide(task_);
    busy_ = false;  // a crop is taken on entering it: walk on to the next job
    arrived_ = false;
    return true;
  }
  finger_.Lift();
  return false;
}

bool Autoplay::Bought(const BotView& v) const {
  // The pad asks for more than before: a level was bought and the next one
  // is another purchase, to be chosen afresh rather than paid on by standing there.
  return task_.job == BotJob::Pay && padLeft_ >= 0 && Planner::PadLeft(task_, v) > padLeft_;
}

void Autoplay::Stand(const BotView& v, float dt) {
  standing_ += dt;
  if (task_.job == BotJob::Wait) {
    if (standing_ >= task_.seconds) End();
    return;
  }
  if (task_.job != BotJob::Pay) return;
  // Coins go in at the pad's cadence; a pad that takes none (refused, or out of coins) is left.
  int left = Planner::PadLeft(task_, v);
  sinceCoin_ = left != padLeft_ ? 0 : sinceCoin_ + dt;
  padLeft_ = left;
  if (sinceCoin_ > kPayStall) End();
}

bool Autoplay::Panels(pm::Engine& engine, const BotView& v, double time) {
  const BotView::Panel& panel = v.panel();
  if (!panel.node) {
    tapDown_ = false;
    advertAsked_ = {};
    panelsUp_ = false;
    return false;
  }
  if (!panelsUp_) {
    // A panel pops open: its buttons sit still once it has.
    panelsUp_ = true;
    panelWait_ = time + kPanelSettle;
  }
  pm::Input& input = engine.input();
  if (finger_.down()) finger_.Lift();
  busy_ = false;  // the job is chosen afresh once the panels are answered
  if (tapDown_) {
    input.PushPointer(pm::PointerPhase::Up, tapAt_);
    tapDown_ = false;
    return true;
  }
  if (time < panelWait_) return true;
  // An offer worth having is taken, for free or by its advert (once: an
  // advert that did not pay leaves the panel to be closed); anything else is closed.
  const pm::Node* press = panel.free;
  bool advert = false;
  if (press || advertAsked_.get() == panel.node) {
    press = press ? press : panel.close;
  } else if (panel.advert) {
    press = panel.advert;
    advert = true;
    advertAsked_ = pm::Handle<const pm::Node>::From(panel.node);
  } else {
    press = panel.close;
  }
  if (!press) return true;  // nothing to press yet (a wheel still turning)
  const auto* rt = press->GetComponent<pm::RectTransform>();
  if (!rt) return true;
  tapAt_ = rt->GetScreenCenter();
  input.PushPointer(pm::PointerPhase::Down, tapAt_);
  tapDown_ = true;
  panelWait_ = time + (advert ? kAdvertWait : kPanelSettle);
  pm::Log::Info("autoplay: ", time, " s: presses ", press->Path());
  return true;
}

}  // namespace panmire
