#pragma once
#include "headless/autoplay/AutoplaySummary.h"
#include "headless/autoplay/BotTask.h"
#include "headless/autoplay/PathFollower.h"
#include "headless/autoplay/Planner.h"
#include "headless/touch/JoystickFinger.h"

namespace pm {
class Engine;
}

namespace panmire {

// The built-in player of --autoplay. Each frame, before the engine's, it
// carries on with its job: walking the planned path with the joystick
// finger, then standing still (the finger lifted) where the job is done, and
// asks the planner for the next job when this one is over. It only presses
// the on-screen joystick and reads the game.
class Autoplay {
 public:
  static constexpr float kArrive = 0.3f;
  static constexpr float kPayStall = 1.5f;    // seconds on a pad without a coin going in
  static constexpr float kStandLimit = 6.0f;  // longest stay for any other job
  static constexpr int kMaxStalls = 4;        // lost headway this often: the job is given up
  static constexpr int kUnheardFrames = 10;   // frames the avatar may ignore a pressed finger
  // How far a way keeps from the bin and the crops: the avatar's radius and
  // some more, as string-pulled paths pass close to blocked cells.
  static constexpr float kKeepOutClearance = 1.0f;
  // After a press on a panel, how long the bot lets it answer (an advert plays meanwhile).
  static constexpr float kPanelSettle = 0.6f;
  static constexpr float kAdvertWait = 8.0f;

  // One frame of play in `engine` (a restart makes a new one); `time` is the
  // run's game time so far.
  void Frame(pm::Engine& engine, float dt, double time);
  // A script command has the joystick for now: the finger lifts and the job is dropped.
  void Pause();
  const AutoplaySummary& summary() const { return summary_; }

 private:
  // `time` (the run's game time) heads the job's line in the log.
  void Begin(const BotView& v, double time);
  void End();
  bool Walk(pm::Engine& engine, const BotView& v, float dt);
  void Stand(const BotView& v, float dt);
  // A panel the game opened over the floor (an offer walked into, a prize):
  // the bot answers it through its buttons, as a finger would, the free or
  // advert button of an offer worth having, else the close button. True
  // while a panel, the wheel view or the seller's talk is open.
  bool Panels(pm::Engine& engine, const BotView& v, double time);
  bool Bought(const BotView& v) const;
  // On a map newly played, its bins, the seller and crops become places a way keeps out of.
  void KeepOut(const Map& map);
  // Walking over the bin throws the top of the stack away, into a crop takes
  // it: only a throw goes to the bin, and crops are crossed only to harvest.
  static unsigned KeepOutLayers(BotJob job);
  static constexpr int kBinLayer = 0, kCropLayer = 1;
  Planner planner_;
  PathFollower path_;
  JoystickFinger finger_;
  AutoplaySummary summary_;
  BotTask task_;
  std::vector<pm::Vector3> avoid_;
  bool busy_ = false, arrived_ = false;
  float elapsed_ = 0, timeout_ = 0, standing_ = 0, sinceCoin_ = 0;
  int padLeft_ = -1;
  int unheard_ = 0;
  pm::Handle<const Map> keptOutOf_;
  pm::Vector2 tapAt_{0, 0};
  bool tapDown_ = false, panelsUp_ = false;
  double panelWait_ = 0;
  pm::Handle<const pm::Node> advertAsked_;  // the offer whose advert button was pressed
};

}  // namespace panmire
