#pragma once
// Worker: hired staff that carries raw goods. With empty hands it picks up
// ripe farm produce, milk and the truck's goods that some station wants; with
// goods it delivers them to the machines (the map's first three) and fed
// farms that take them. Candidates rotate through growing counters, with no
// preference by distance. Its pad is "WorkerUp"; upgrades raise how much it
// carries, how fast it walks and its animation speed.
#include <vector>

#include "core/GameEnums.h"
#include "floor/Staff.h"

class FarmItem;

class Worker : public Staff {
 public:
  static constexpr float kArriveWithin = 0.1f;  // on the floor plane
  static constexpr int kFedMachines = 3;        // machines from index 3 on get nothing

  int WorkerIndex = 0;   // 0: the map's saved state; others a fresh, unsaved one
  int GoodPosIndex = 0;  // rotating counter over pick-up candidates

  // An idle step's choice: pick-up with empty hands, delivery otherwise.
  pm::Node* DealTargetPos() override;
  // A ripe producer, the cow farm's milk tray or the truck's stack, for a
  // kind some open machine with room or fed farm wants; null for none.
  pm::Node* FindTargetGood();
  // A machine (index 0-2, open, with room) or fed farm with room for
  // something carried; null for none.
  pm::Node* FindTargetMachine();

  void Deserialize(pm::PrefabReader& r) override;

 protected:
  MapData& SavedState(MapLevelData& level) const override;
  int LevelCount() const override;
  const PeopleConfig* LevelConfig(int level) const override;
  int SlotIndex() const override { return WorkerIndex; }
  const char* LabelTerm() const override;
  const char* LevelEvent() const override { return "unloader_level"; }
  bool Arrived(const pm::Node& target) const override;
  // A producer target goes once it has been taken or the hands are full.
  void CheckTarget() override;
  pm::Vector3 WalkPoint(const pm::Node& target) const override;

 private:
  void WantedKinds(Map& map);
  bool Wanted(AllGoodsKind kind) const;
  pm::Node* ReadyProducer(const class Farm& farm);
  // Kept between calls so a choice allocates nothing once warm.
  std::vector<AllGoodsKind> wanted_;
  std::vector<pm::Node*> candidates_;
  std::vector<FarmItem*> ready_;
  pm::Handle<FarmItem> targetItem_;  // the producer targeted, if the target is one
};
