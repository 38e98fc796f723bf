#pragma once

// Something the avatar pays into while it stands on its pad: the upgrade
// pads of the avatar, machines, truck, staff and farms, the unlock pads and
// the next-map pad.
class PayPad {
 public:
  virtual ~PayPad() = default;
  // The avatar stepped onto / off the pad.
  virtual void PayStart() = 0;
  virtual void PayEnd() = 0;
  // One pay step (the avatar's pay cadence decides when).
  virtual void Pay1() = 0;
};
