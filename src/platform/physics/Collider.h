#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/physics/Shape.h"

namespace pm {

class PhysicsWorld;
class CharacterController;

// A volume of a node for the physics world. Solid colliders block character
// controllers, rays and navigation; trigger colliders (isTrigger) report
// enter, stay and exit of moving bodies to the components of both nodes. The
// tag and name the game reads are the node's. A collider takes part while it
// is enabled and its node is active; it registers itself with the world then.
class Collider : public Component {
 public:
  Collider();

  Vector3 center{0.0f};  // local to the node
  bool isTrigger = false;

  // The world-space volume, rebuilt when the node moved or a field changed.
  const WorldShape& worldShape();
  const Aabb& bounds() { return worldShape().bounds; }
  // Creation order: the stable order in which trigger notifications go out.
  uint64_t serial() const { return serial_; }
  // True while registered with the physics world.
  bool registered() const { return world_ != nullptr && slot_ >= 0; }
  // Bumped on every enable, so a volume switched off and on reads as new.
  uint32_t enableEpoch() const { return epoch_; }

  virtual CharacterController* AsController() { return nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Deserialize(PrefabReader& r) override;

 protected:
  // The fields that shape the volume, compared to know when to rebuild.
  struct Params {
    Vector3 center{0.0f};
    Vector3 dims{0.0f};
    int direction = 0;
    bool operator==(const Params&) const = default;
  };
  virtual Params CurrentParams() const = 0;
  virtual WorldShape BuildShape() const = 0;
  // Drops the cached shape (after moving the node directly).
  void InvalidateShape() { shapeVersion_ = 0; }

 private:
  friend class PhysicsWorld;
  // True when the shape had to be rebuilt.
  bool RefreshShape();

  uint64_t serial_;
  uint32_t epoch_ = 0;
  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;
  bool slotIsTrigger_ = false;
  WorldShape shape_;
  uint32_t shapeVersion_ = 0;
  Params params_;
};

}  // namespace pm
