#pragma once
// Waiter: hired staff that serves. With empty hands it fetches finished
// dishes from a machine whose dish some open order asks for; with dishes it
// serves a desk (or the VIP desk) whose party wants one of them. Candidates
// rotate through growing counters. Its pad is "WaiterUp".
#include <vector>

#include "core/GameEnums.h"
#include "floor/Staff.h"

class Desk;

class Waiter : public Staff {
 public:
  static constexpr float kMachineDistance = 0.5f;
  // A desk's standing point lies 0.8 inside its volume's edges: arriving
  // within this much of it stands the waiter inside, where dishes change
  // hands, from whichever side it comes (the content test holds every
  // desk to that).
  static constexpr float kDeskDistance = 0.5f;

  int WaiterIndex = 0;           // 0: the map's saved state; others a fresh, unsaved one
  float dis = kMachineDistance;  // arrival distance for the current target
  int DeskIndex = 0;             // rotating counter over desk candidates

  // An idle step's choice: a machine with empty hands, a desk otherwise.
  pm::Node* DealTargetPos() override;
  // A machine holding a dish that an open order (GameManagerHooks.allOrder) asks for.
  pm::Node* FindTargetMachine();
  // A desk whose party wants something carried; the VIP desk last.
  pm::Node* FindTargetDesk();

  void Deserialize(pm::PrefabReader& r) override;

 protected:
  MapData& SavedState(MapLevelData& level) const override;
  int LevelCount() const override;
  const PeopleConfig* LevelConfig(int level) const override;
  int SlotIndex() const override { return WaiterIndex; }
  const char* LabelTerm() const override;
  const char* LevelEvent() const override { return "waiter_level"; }
  // Within `dis`, in full 3D.
  bool Arrived(const pm::Node& target) const override;

 private:
  bool WantsSomethingCarried(const Desk& desk) const;
  std::vector<pm::Node*> candidates_;
};
