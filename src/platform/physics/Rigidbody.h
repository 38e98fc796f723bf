#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pm {

class Collider;
class PhysicsWorld;

// A body moved by the physics world after every fixed step. Kinematic bodies
// move by `velocity` and nothing stops them; they take part in trigger
// detection with the solid colliders on their node (a flying coin entering a
// volume). Other bodies fall under gravity (when useGravity) until they rest
// on a solid collider or the floor below; they do not collide sideways and
// report no triggers.
class Rigidbody : public Component {
 public:
  Rigidbody();

  bool isKinematic = false;
  bool useGravity = true;
  Vector3 velocity{0.0f};

  uint64_t serial() const { return serial_; }
  bool registered() const { return registered_; }
  uint32_t enableEpoch() const { return epoch_; }
  // The enabled solid colliders on this node (rebuilt when one comes or goes).
  const std::vector<Collider*>& shapes() { return shapesDirty_ ? RebuildShapes() : shapes_; }
  void ShapesChanged() { shapesDirty_ = true; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Deserialize(PrefabReader& r) override;

 private:
  const std::vector<Collider*>& RebuildShapes();
  friend class PhysicsWorld;
  uint64_t serial_;
  uint32_t epoch_ = 0;
  PhysicsWorld* world_ = nullptr;
  bool registered_ = false;
  bool shapesDirty_ = true;
  std::vector<Collider*> shapes_;
};

}  // namespace pm
