#pragma once

namespace pm {
class Collider;
class Component;
class Node;
}  // namespace pm

// The ramped instalment of every upgrade pad (avatar, machines, truck,
// workers, waiters, farms, the next map): one pay step per call, counted
// since the avatar stepped onto the pad. Steps 0-9 move 1 coin each, and for
// k >= 2 steps 5k to 5k+4 move k coins, never more than the coins held or
// the price left.
class PayStep {
 public:
  static constexpr float kTriggerPause = 0.5f;
  static constexpr float kCoinTime = 0.3f;  // a paid coin's jump to the pad

  int payNum = 0;    // steps made since the avatar stepped onto the pad
  int everyPay = 1;  // coins moved by the last step

  // The avatar stepped onto or off the pad: the ramp starts again at one coin.
  void Restart() { payNum = 0; }
  // Shows the pad's marker (local height 0.1) or lowers it to `hiddenHeight`.
  // A hidden pad takes no coins, whoever asks it to pay: hiding a pad goes
  // through here, so no pad can be hidden and still take coins.
  void SetShown(pm::Node* marker, bool shown, float hiddenHeight);
  // The pad's marker is up: it takes coins (what the dump and the bot read).
  bool shown() const { return shown_; }
  // The same with the pad's marker growing as the avatar steps `onto` the
  // pad, or shrinking back as it leaves.
  void Tread(pm::Node* marker, bool onto);
  // The instalment of step `payNum` with `coins` held and `left` to pay.
  static int Instalment(int payNum, int coins, int left);
  // One step towards `price` with `paid` already in: moves the instalment
  // from the player's coins into `paid`, with the paid-coin feedback towards
  // `tipNode`. Nothing changes (false) when the pad is hidden, the coins do
  // not cover the instalment, nothing is left to pay, or the pad `refuses`
  // (highest level, avatar may not pay). The coin lands after `coinTime` seconds.
  bool Pay1(int price, int& paid, const pm::Node* tipNode, bool refuses = false, float coinTime = kCoinTime);
  // The step that reached the price: `paid` back to 0, one `level` up, the
  // ramp restarted, the avatar's canPay cleared, the pad's `trigger` off for
  // kTriggerPause s (scheduled on `owner`; the avatar leaves and re-enters
  // it), and `event` logged with the new level (farms log none: null). The
  // caller refreshes what was upgraded.
  void LevelUp(pm::Component* owner, int& paid, int& level, pm::Collider* trigger, const char* event);

  // The avatar may not pay now (it has just completed an upgrade).
  static bool AvatarRefuses();

  // What every paid coin looks and feels like, on upgrade and unlock pads
  // alike: the pay sound, a light haptic tick and a coin jumping from the
  // avatar to `tipNode` in `coinTime` seconds.
  static void CoinFeedback(const pm::Node* tipNode, float coinTime = kCoinTime);

 private:
  bool shown_ = true;
};
