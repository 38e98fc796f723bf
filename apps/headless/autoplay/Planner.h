#pragma once
#include <vector>

#include "core/GameEnums.h"
#include "headless/autoplay/BotTask.h"
#include "headless/autoplay/BotView.h"

class Map;
class Unlock;

namespace panmire {

// Chooses the bot's next job from what the game shows, as a player would:
// follow the tutorial's arrow, pay the next pad of the map's reveal sequence
// once it is affordable, then upgrades worth their price, then the next map;
// in between keep the money coming (bills and piles, dishes to the desks
// that ordered them, raw goods from the farms to the machines). Everything
// comes from the read-only view of the game (BotView): the map's stations,
// pads and hand-over spots.
class Planner {
 public:
  // Coins paid into the next-map pad at a time once it is the only thing left to buy.
  static constexpr int kNextMapInstalment = 20;
  // Coins worth a walk to the next-map pad from afar; within kNextMapNear units an instalment goes in.
  static constexpr int kNextMapTrip = 100;
  static constexpr float kNextMapNear = 6.0f;
  // An upgrade is worth it while it costs at most this share of what the next map still needs
  // (so it pays back on this map).
  // Measured on the first maps: dearer upgrades did not pay back before the next map.
  static constexpr float kUpgradeShare = 0.1f;
  // Hiring staff is worth it up to this share of what the next map still needs.
  static constexpr float kHireShare = 0.5f;
  // Desks waiting on their orders at once from which staff come before the next desk or machine.
  static constexpr int kHireWhenDesksWait = 2;
  // A bill or a pile is picked up on the way to a job while it is at most
  // this many units farther than the job.
  static constexpr float kCollectDetour = 2.0f;
  // Boost pick-ups within this many units are walked to (farther ones are not worth the walk).
  static constexpr float kPickupNear = 12.0f;

  // The next job. A station given up on gets another try when nothing but
  // waiting is left: an avatar holding the dishes only that desk wants would
  // otherwise wait for ever.
  BotTask Next(const BotView& v);
  // The job is done, or no longer possible or worth it, as things stand.
  bool Finished(const BotTask& t, const BotView& v) const;
  // Where the avatar should not walk now (ready crops nothing needs).
  void Avoid(const BotView& v, std::vector<pm::Vector3>& out) const;
  // Coins still to pay into a Pay task's pad; -1 once it takes none.
  static int PadLeft(const BotTask& t, const BotView& v);
  // The first pad of the map's reveal sequence that still wants coins; null
  // once every pad of the sequence is paid.
  static const Unlock* NextRevealPad(const BotView& v);
  // Whether a boost pick-up of `kind` is worth having now: coins and
  // carrying always, double coins and fast eating once guests are served,
  // fast cooking once a machine cooks.
  static bool PickupPaysOff(const BotView& v, const char* kind);
  // The tutorial's target, unless the bot has already been there and found
  // nothing to do (a target without a volume); null while it guides nothing.
  const pm::Node* Guidance(const BotView& v) const;
  // The bot went to the tutorial's target and the tutorial stayed: it
  // carries on with its own plan until the arrow points elsewhere.
  void PassGuide(const BotTask& t);
  // The job could not be done (no headway, or nothing happened there): its
  // station is left alone until some other job gets done.
  void GiveUp(const BotTask& t);
  void Done(const BotTask& t);

 private:
  pm::Handle<const pm::Node> passedGuide_;
  pm::Handle<const pm::Node> gaveUp_;
  // The last job fed a station: the rest of the stack goes in too, then dishes come next.
  bool restocked_ = false;
  // The job as things stand, leaving the station given up on alone.
  BotTask Choose(const BotView& v) const;
  bool Guide(const BotView& v, BotTask& t) const;
  bool Purchase(const BotView& v, BotTask& t) const;
  bool Pickup(const BotView& v, BotTask& t) const;
  // Bills and piles: the nearest, and with a `goal` only one about as near as that.
  bool Collect(const BotView& v, const pm::Vector3* goal, BotTask& t) const;
  bool Work(const BotView& v, BotTask& t) const;
  bool Harvest(const BotView& v, BotTask& t) const;
  bool Feed(const BotView& v, BotTask& t) const;
  void Idle(const BotView& v, BotTask& t) const;
};

}  // namespace panmire
