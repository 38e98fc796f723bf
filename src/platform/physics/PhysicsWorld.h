#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/SpatialGrid.h"
#include "platform/physics/TriggerPairs.h"

namespace pm {

class Collider;
class Engine;
class Node;
class Rigidbody;
class Scene;

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float distance = 0.0f;
  Node* node() const;
};

// The physics of one engine: the registered colliders and moving bodies,
// trigger notifications after every fixed step, controller moves and rays.
//
// The floor is the plane y = groundHeight (on by default), so maps need no
// floor collider; solid colliders are floors as well where a body stands on
// them. Colliders report their own moves and field changes, and the world
// applies them before its next query or step: one that nobody touches costs
// nothing per step.
class PhysicsWorld : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The current engine's world, made on first use.
  static PhysicsWorld& Get();
  static uint64_t NextSerial();

  bool groundEnabled = true;
  float groundHeight = 0.0f;
  Vector3 gravity{0.0f, -9.81f, 0.0f};

  // First collider along the ray within maxDistance; rays starting inside a
  // collider do not see it. Triggers count only when asked.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
               bool includeTriggers = false);
  // Applies every collider move and field change made since the last query or
  // step now (queries and steps do it themselves).
  void SyncTransforms();
  // Every registered solid collider (after a sync), in no particular order.
  template <class F>
  void ForEachSolid(F&& fn) {
    SyncIfStale();
    for (Collider* c : solids_.items)
      if (c) fn(c);
  }
  size_t solidCount() const { return solids_.items.size() - solids_.free.size(); }
  size_t pairCount() const { return pairs_.current().size(); }
  // The trigger volumes that `body` (the node of a controller or of a moving
  // body's collider) overlapped at the last fixed step, in pair order; for
  // tools, it runs through every pair.
  void VolumesOf(const Node& body, std::vector<Collider*>& out) const;
  size_t triggerCount() const { return volumes_.items.size() - volumes_.free.size(); }

  void AfterFixedUpdate() override;
  void OnSceneUnloading(Scene& scene) override { pairs_.SetUnloading(&scene); }
  int Order() const override { return -100; }

  // --- used by colliders and bodies
  void Add(Collider* c);
  void Remove(Collider* c);
  void Forget(Collider* c);
  // `c` (registered) no longer matches its volume in the world.
  void Changed(Collider* c) {
    c->queued_ = true;
    changed_.push_back(c);
  }
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  void ForgetBody(Rigidbody* rb);
  CollisionFlags MoveController(CharacterController& cc, const Vector3& motion);

 private:
  struct Slots {
    std::vector<Collider*> items;
    std::vector<uint32_t> free;
    SpatialGrid grid;  // one cell size for both: bodies look up volumes by their solid cells
    uint32_t Insert(Collider* c);
    void Erase(uint32_t slot);
  };
  // The volumes in a body collider's cells, and which of them it overlapped
  // when last tested (by index into query.ids).
  struct NearVolumes {
    SpatialGrid::CachedQuery query;
    std::vector<uint8_t> overlaps;
    uint64_t testedAt = 0;  // syncs_ then
  };
  struct Body {
    uint64_t serial;
    CharacterController* controller;
    Rigidbody* rigidbody;
  };

  Slots& SlotsFor(bool trigger) { return trigger ? volumes_ : solids_; }
  void Place(Collider* c);
  void Unplace(Collider* c);
  void InsertBody(const Body& b);
  void EraseBody(const Component* owner);
  void SyncIfStale() {
    if (!changed_.empty()) SyncTransforms();
  }
  inline void SyncOne(Collider* c);
  void SwitchSlots(Collider* c);
  void StepRigidbodies(float dt);
  void FallDynamic(Rigidbody& rb, float dt);
  void DetectTriggers();
  void CollectOverlaps(const Body& body, Collider* shape);
  void GatherSolids(const Aabb& box, const Node* except);
  // The collider's node has a Rigidbody (GetComponent), remembered per collider.
  static bool OnRigidbody(Collider& c);
  // Pushes the capsule out of the gathered solids and off the floor. True
  // when `touching` holds what the solids' part of TouchingFlags would find
  // where the capsule ends (the last pass moved nothing and saw every solid).
  bool ResolveController(Vector3& pos, const Vector3& offA, const Vector3& offB, float r, float skin, uint8_t& flags,
                         uint8_t& touching);
  // The sides the capsule touches within the skin; the solids' part is
  // `touching` when solidsKnown.
  uint8_t TouchingFlags(const Vector3& pos, const Vector3& offA, const Vector3& offB, float r, float skin,
                        bool solidsKnown, uint8_t touching);
  bool RaycastExcept(const Vector3& origin, const Vector3& dir, float maxDistance, RaycastHit& hit,
                     bool includeTriggers, const Node* except);

  Engine* engine_;
  Slots volumes_;
  Slots solids_;
  std::vector<Body> bodies_;  // by serial
  TriggerPairs pairs_;
  std::vector<Collider*> candidates_;  // solids near a moving controller, reused
  std::vector<Collider*> changed_;     // moved or re-shaped since the last sync
  // By solid slot: the volumes a body's collider found near it last step.
  std::vector<NearVolumes> nearVolumes_;
  uint64_t syncs_ = 0;  // shapes placed or re-shaped in a grid so far
};

}  // namespace pm

namespace pm {
// Raycast against the current engine's physics world.
inline bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                    bool includeTriggers = false) {
  return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, hit, includeTriggers);
}
}  // namespace pm
