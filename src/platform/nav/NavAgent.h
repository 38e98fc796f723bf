#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pm {

// Walks its node along paths planned on the current map's NavGrid, every
// frame. Agents go through each other (nothing pushes them). A destination
// that cannot be reached takes the agent to the reachable cell nearest to it;
// the agent plans again every half second in case the way opens. An agent
// moved by anything else plans again from where it was put. Without a grid
// the agent walks straight (and says so once in the log).
class NavAgent : public Component {
 public:
  float speed = 3.5f;           // units per second
  float angularSpeed = 120.0f;  // degrees per second towards the walking direction; 0 never turns
  float radius = 0.5f;          // clearance itself comes from the grid's agent radius
  float stoppingDistance = 0.0f;
  bool isStopped = false;  // keeps the path but stands still

  // Plans at once when the destination differs from the current one (or the
  // grid changed); the same destination again keeps the path, and so does one
  // moved within its cell while the last leg to it stays clear (only the end
  // moves). False when no path could be made, or the agent is switched off.
  bool SetDestination(const Vector3& target);
  const Vector3& destination() const { return destination_; }
  bool hasPath() const { return !corners_.empty(); }
  // The path ends short of the destination, which cannot be reached.
  bool pathPartial() const { return partial_; }
  // Along the path from the agent to its end; 0 with no destination,
  // infinite when a destination has no path.
  float remainingDistance() const;
  const Vector3& velocity() const { return velocity_; }
  // The planned corners, the starting point first.
  const std::vector<Vector3>& corners() const { return corners_; }
  void ResetPath();
  // Moves the agent at once; a destination is planned again from there.
  void Warp(const Vector3& position);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Deserialize(PrefabReader& r) override;

 private:
  void Plan();
  // Moves the path's end to the new destination instead of planning again;
  // false when the agent must plan.
  bool MoveEnd(const Vector3& previous);
  void Walk(float dt);
  void Turn(const Vector3& motion, float dt);

  Vector3 destination_{0.0f};
  bool wantsPath_ = false;
  bool needsPlan_ = false;
  bool partial_ = false;
  float retryTimer_ = 0.0f;
  uint32_t gridVersion_ = 0;
  std::vector<Vector3> corners_;
  size_t next_ = 1;
  Vector3 velocity_{0.0f};
  Vector3 lastPosition_{0.0f};  // where this agent last put its node
};

}  // namespace pm
