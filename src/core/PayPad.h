#pragma once

// Something the avatar pays into while it stands on its pad: the upgrade
// pads of the avatar, machines, truck, staff and farms, the unlock pads and
// the next-map pad. The map lists every one of them (Map::ForEachPad).
class PayPad {
 public:
  virtual ~PayPad() = default;
  // The avatar stepped onto / off the pad.
  virtual void PayStart() = 0;
  virtual void PayEnd() = 0;
  // One pay step (the avatar's pay cadence decides when).
  virtual void Pay1() = 0;
  // Coins still to pay before the pad is done (the next level, the station,
  // the next map): never below 0, and 0 at the top level.
  virtual int Left() const = 0;
  // The pad is up and takes coins now: shown, not sunk out of sight, not at
  // its top level. What the dump calls "visible" and the bot pays into.
  virtual bool TakesCoins() const = 0;
};
