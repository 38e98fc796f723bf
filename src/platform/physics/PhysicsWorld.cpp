#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <span>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace pm {
namespace {

constexpr float kMaxRay = 1.0e6f;
// Rays of falling bodies start this far above their bottom, so a body resting
// exactly on another still sees it.
constexpr float kProbeLift = 0.05f;

// True when `n` is `root` or hangs below it: such colliders ride with a body
// and never collide with it or trigger it.
bool InSubtree(const Node* n, const Node* root) {
  for (; n; n = n->parent())
    if (n == root) return true;
  return false;
}

uint8_t FlagFor(const Vector3& normal) {
  if (normal.y > 0.7f) return CollisionBelow;
  if (normal.y < -0.7f) return CollisionAbove;
  return CollisionSides;
}

}  // namespace

Node* RaycastHit::node() const { return collider ? collider->node() : nullptr; }

uint32_t PhysicsWorld::Slots::Insert(Collider* c) {
  if (!free.empty()) {
    uint32_t s = free.back();
    free.pop_back();
    items[s] = c;
    return s;
  }
  items.push_back(c);
  return static_cast<uint32_t>(items.size() - 1);
}

void PhysicsWorld::Slots::Erase(uint32_t slot) {
  grid.Remove(slot);
  items[slot] = nullptr;
  free.push_back(slot);
}

PhysicsWorld::PhysicsWorld() : engine_(Engine::Current()) {
  candidates_.reserve(64);
  changed_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
  // Nodes die before the engine's systems; this only guards stray colliders.
  for (auto* slots : {&volumes_, &solids_})
    for (Collider* c : slots->items)
      if (c) {
        c->node()->RemoveTransformListener(c);
        c->queued_ = false;
        c->world_ = nullptr;
        c->slot_ = -1;
      }
  for (const Body& b : bodies_)
    if (b.rigidbody) b.rigidbody->world_ = nullptr, b.rigidbody->registered_ = false;
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Get().GetSystem<PhysicsWorld>(); }

uint64_t PhysicsWorld::NextSerial() {
  static std::atomic<uint64_t> next{0};
  return ++next;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Place(Collider* c) {
  c->slotIsTrigger_ = c->isTrigger && !c->AsController();
  Slots& slots = SlotsFor(c->slotIsTrigger_);
  c->slot_ = static_cast<int>(slots.Insert(c));
  if (!c->slotIsTrigger_) {
    if (nearVolumes_.size() <= static_cast<size_t>(c->slot_)) nearVolumes_.resize(static_cast<size_t>(c->slot_) + 1);
    NearVolumes& near = nearVolumes_[static_cast<size_t>(c->slot_)];
    near.query.version = 0;  // a new tenant of the slot
    near.query.ids.reserve(32);
    near.overlaps.reserve(32);
  }
  c->shapeStale_ = true;
  c->RefreshShape();
  c->syncedAt_ = ++syncs_;
  slots.grid.Set(static_cast<uint32_t>(c->slot_), c->shape_.bounds);
}

void PhysicsWorld::Unplace(Collider* c) {
  if (c->slot_ < 0) return;
  SlotsFor(c->slotIsTrigger_).Erase(static_cast<uint32_t>(c->slot_));
  c->slot_ = -1;
}

void PhysicsWorld::Add(Collider* c) {
  if (c->registered()) return;
  c->world_ = this;
  Place(c);
  c->node()->AddTransformListener(c);
  if (auto* cc = c->AsController())
    InsertBody({cc->serial(), cc, nullptr});
  else if (auto* rb = c->node()->GetComponent<Rigidbody>())
    rb->ShapesChanged();
}

void PhysicsWorld::Remove(Collider* c) {
  if (!c->registered()) return;
  Unplace(c);
  c->node()->RemoveTransformListener(c);
  if (c->queued_) {
    std::erase(changed_, c);
    c->queued_ = false;
  }
  if (auto* cc = c->AsController())
    EraseBody(cc);
  else if (auto* rb = c->node()->GetComponent<Rigidbody>())
    rb->ShapesChanged();
}

void PhysicsWorld::Forget(Collider* c) {
  Remove(c);
  pairs_.Forget(c);
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
  if (rb->registered_) return;
  rb->world_ = this;
  rb->registered_ = true;
  InsertBody({rb->serial(), nullptr, rb});
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  if (!rb->registered_) return;
  rb->registered_ = false;
  EraseBody(rb);
}

void PhysicsWorld::ForgetBody(Rigidbody* rb) {
  RemoveBody(rb);
  pairs_.Forget(rb);
}

void PhysicsWorld::InsertBody(const Body& b) {
  auto at = std::lower_bound(bodies_.begin(), bodies_.end(), b.serial,
                             [](const Body& x, uint64_t s) { return x.serial < s; });
  bodies_.insert(at, b);
}

void PhysicsWorld::EraseBody(const Component* owner) {
  std::erase_if(bodies_, [owner](const Body& b) {
    return static_cast<const Component*>(b.controller) == owner || static_cast<const Component*>(b.rigidbody) == owner;
  });
}

// ---------------------------------------------------------------- transforms

void PhysicsWorld::SyncTransforms() {
  for (size_t i = 0; i < changed_.size(); ++i) {
    Collider* c = changed_[i];
    c->queued_ = false;
    SyncOne(c);
  }
  changed_.clear();
}

void PhysicsWorld::SyncOne(Collider* c) {
  if (c->slot_ < 0) return;
  if (c->isTrigger != c->slotIsTrigger_ && !c->AsController()) {
    SwitchSlots(c);
    return;
  }
  // Set even when the shape was already rebuilt by a reader: the grid was not.
  c->RefreshRegistered();
  c->syncedAt_ = ++syncs_;
  SlotsFor(c->slotIsTrigger_).grid.Set(static_cast<uint32_t>(c->slot_), c->shape_.bounds);
}

// Became a trigger (or stopped being one) since it registered.
void PhysicsWorld::SwitchSlots(Collider* c) {
  Unplace(c);
  Place(c);
  if (auto* rb = c->node()->GetComponent<Rigidbody>()) rb->ShapesChanged();
}

// ---------------------------------------------------------------- fixed step

void PhysicsWorld::AfterFixedUpdate() {
  StepRigidbodies(engine_->time().fixedDeltaTime);
  SyncTransforms();
  DetectTriggers();
}

void PhysicsWorld::StepRigidbodies(float dt) {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody* rb = bodies_[i].rigidbody;
    // Kinematic bodies at rest, the usual case, have nothing to do.
    if (!rb || (rb->isKinematic && rb->velocity == Vector3(0.0f))) continue;
    if (!rb->isActiveAndEnabled() || rb->node()->destroyPending()) continue;
    if (!rb->isKinematic) {
      FallDynamic(*rb, dt);
    } else if (rb->velocity != Vector3(0.0f)) {
      Node* n = rb->node();
      n->SetPosition(n->position() + rb->velocity * dt);
    }
  }
}

void PhysicsWorld::FallDynamic(Rigidbody& rb, float dt) {
  if (rb.useGravity) rb.velocity += gravity * dt;
  Vector3 delta = rb.velocity * dt;
  Node* n = rb.node();
  Vector3 pos = n->position();
  if (delta.y < 0.0f) {
    SyncIfStale();
    float bottom = pos.y;
    Vector3 probe = pos;
    const auto& shapes = rb.shapes();
    if (!shapes.empty()) {
      Aabb box = shapes[0]->worldShape().bounds;
      for (Collider* s : shapes) box = box.Union(s->worldShape().bounds);
      bottom = box.min.y;
      probe = box.Centre();
    }
    float support = groundEnabled ? groundHeight : -INFINITY;
    RaycastHit hit;
    Vector3 origin(probe.x, bottom + kProbeLift, probe.z);
    if (RaycastExcept(origin, -Vec::up, kProbeLift - delta.y, hit, false, n))
      support = std::max(support, origin.y - hit.distance);
    if (bottom + delta.y <= support) {
      delta.y = support - bottom;
      rb.velocity.y = 0.0f;
    }
  }
  if (delta != Vector3(0.0f)) n->SetPosition(pos + delta);
}

void PhysicsWorld::VolumesOf(const Node& body, std::vector<Collider*>& out) const {
  for (const TriggerPair& p : pairs_.current())
    if (p.Live() && p.bodyShape->node() == &body) out.push_back(p.volume);
}

void PhysicsWorld::DetectTriggers() {
  // Bodies go in serial order, so sorting each body's own pairs sorts them all.
  auto& next = pairs_.next();
  for (const Body& b : bodies_) {
    size_t first = next.size();
    if (b.controller) {
      CollectOverlaps(b, b.controller);
    } else if (b.rigidbody->isKinematic && !b.rigidbody->node()->destroyPending()) {
      for (Collider* shape : b.rigidbody->shapes()) CollectOverlaps(b, shape);
    }
    if (next.size() - first < 2) continue;
    std::sort(next.begin() + static_cast<long>(first), next.end());
    // A body touching one volume with several of its colliders is one pair.
    auto last = std::unique(next.begin() + static_cast<long>(first), next.end(),
                            [](const TriggerPair& x, const TriggerPair& y) { return x.SameKeys(y); });
    next.erase(last, next.end());
  }
  pairs_.Commit();
}

void PhysicsWorld::CollectOverlaps(const Body& body, Collider* shape) {
  if (!shape->registered() || shape->slotIsTrigger_ || shape->node()->destroyPending()) return;
  const WorldShape& s = shape->shape_;
  const Node* bodyNode = shape->node();
  uint32_t bodyEpoch = body.rigidbody ? body.rigidbody->enableEpoch() : shape->enableEpoch();
  // Bodies are solids: the solid grid already knows their cells.
  auto& next = pairs_.next();
  uint32_t solid = static_cast<uint32_t>(shape->slot_);
  NearVolumes& near = nearVolumes_[solid];
  const auto& ids = near.query.ids;
  bool regathered = volumes_.grid.Refresh(solids_.grid.RangeOf(solid), near.query);
  if (regathered) near.overlaps.assign(ids.size(), 0);
  // Most bodies and volumes stand still most steps: a pair neither side of
  // which was re-shaped since its last test keeps that test's answer.
  bool bodyMoved = regathered || shape->syncedAt_ > near.testedAt;
  // Read once: the answers are bytes, and a byte written may alias anything,
  // which would have every other value read again on each neighbour.
  const uint32_t* id = ids.data();
  const size_t count = ids.size();
  Collider* const* volumes = volumes_.items.data();
  uint8_t* overlaps = near.overlaps.data();
  const uint64_t testedAt = near.testedAt;
  const Aabb bounds = s.bounds;
  for (size_t i = 0; i < count; ++i) {
    Collider* v = volumes[id[i]];
    if (!v) continue;
    // Most neighbours in the grid are not even near: bounds first.
    bool touch;
    if (bodyMoved || v->syncedAt_ > testedAt)
      overlaps[i] = touch = v->shape_.bounds.Overlaps(bounds) && OverlapWithinBounds(s, v->shape_);
    else
      touch = overlaps[i];
    if (!touch || v->node()->destroyPending() || InSubtree(v->node(), bodyNode)) continue;
    next.push_back({shape, body.rigidbody, v, body.serial, v->serial(), bodyEpoch, v->enableEpoch()});
  }
  near.testedAt = syncs_;
}

// ---------------------------------------------------------------- controllers

void PhysicsWorld::GatherSolids(const Aabb& box, const Node* except) {
  candidates_.clear();
  solids_.grid.Query(box, [&](uint32_t slot) {
    Collider* c = solids_.items[slot];
    if (!c || !c->shape_.bounds.Overlaps(box) || InSubtree(c->node(), except)) return;
    // Rigid bodies are loose things (coins): characters walk through them.
    if (OnRigidbody(*c)) return;
    candidates_.push_back(c);
  });
}

bool PhysicsWorld::OnRigidbody(Collider& c) {
  Node* n = c.node();
  if (c.rigidbodyAt_ != n->lastAttachment()) {
    Rigidbody* rb = n->GetComponent<Rigidbody>();
    c.rigidbodyAt_ = n->lastAttachment();
    c.rigidbody_ = Handle<Rigidbody>::From(rb);
    c.hadRigidbody_ = rb != nullptr;
    return c.hadRigidbody_;
  }
  if (!c.hadRigidbody_) return false;
  if (Rigidbody* rb = c.rigidbody_.get(); rb && !rb->destroyPending()) return true;
  return n->GetComponent<Rigidbody>() != nullptr;  // the one seen is going: look again
}

bool PhysicsWorld::ResolveController(Vector3& pos, const Vector3& offA, const Vector3& offB, float r, float skin,
                                     uint8_t& flags, uint8_t& touching) {
  for (int iter = 0; iter < 4; ++iter) {
    bool pushed = false;
    // A pass that moves nothing has run the touching test where the capsule
    // ends, if it looked at every solid: a contact within the skin is a push
    // at no tolerance exactly when it sinks in deeper than the push threshold.
    bool sawAll = true;
    uint8_t near = 0;
    // The capsule where it is now: made again only after a push moves it.
    Vector3 a = pos + offA, b = pos + offB;
    Aabb mine = WorldShape::Swept(a, b, r).bounds;
    for (Collider* c : candidates_) {
      if (!mine.Overlaps(c->shape_.bounds)) {
        sawAll = false;
        continue;
      }
      Vector3 n;
      float depth;
      if (!SweptContact(a, b, r, c->shape_, skin, n, depth)) continue;
      near |= FlagFor(n);
      if (depth <= 1e-5f) continue;
      pos += n * depth;
      flags |= FlagFor(n);
      pushed = true;
      a = pos + offA;
      b = pos + offB;
      mine = WorldShape::Swept(a, b, r).bounds;
    }
    bool lifted = false;
    if (groundEnabled) {
      float bottom = std::min(offA.y, offB.y) + pos.y - r;
      if (bottom < groundHeight) {
        pos.y += groundHeight - bottom;
        flags |= CollisionBelow;
        lifted = true;
      }
    }
    if (!pushed) {
      touching = near;
      return sawAll && !lifted;
    }
  }
  return false;
}

uint8_t PhysicsWorld::TouchingFlags(const Vector3& pos, const Vector3& offA, const Vector3& offB, float r, float skin,
                                    bool solidsKnown, uint8_t touching) {
  uint8_t flags = solidsKnown ? touching : 0;
  Vector3 a = pos + offA, b = pos + offB;
  for (Collider* c : solidsKnown ? std::span<Collider* const>() : std::span<Collider* const>(candidates_)) {
    Vector3 n;
    float depth;
    if (SweptContact(a, b, r, c->shape_, skin, n, depth)) flags |= FlagFor(n);
  }
  if (groundEnabled && std::min(a.y, b.y) - r <= groundHeight + skin) flags |= CollisionBelow;
  return flags;
}

CollisionFlags PhysicsWorld::MoveController(CharacterController& cc, const Vector3& motion) {
  SyncIfStale();
  Node* n = cc.node();
  Vector3 start = n->position();
  const WorldShape& shape = cc.worldShape();
  Vector3 offA = shape.a - start, offB = shape.b - start;
  float r = shape.radius;
  float skin = std::max(cc.skinWidth, 0.0f);

  Aabb sweep = shape.bounds.Union({shape.bounds.min + motion, shape.bounds.max + motion}).Expanded(skin + 0.01f);
  GatherSolids(sweep, n);

  // Steps of at most half the radius: a step can never carry the centre
  // through the near face of a wall.
  float len = glm::length(motion);
  int steps = std::clamp(static_cast<int>(std::ceil(len / std::max(r * 0.5f, 0.01f))), 1, 64);
  Vector3 step = motion / static_cast<float>(steps);
  Vector3 pos = start;
  uint8_t flags = 0;
  uint8_t touching = 0;
  bool solidsKnown = false;
  for (int i = 0; i < steps; ++i) {
    pos += step;
    solidsKnown = ResolveController(pos, offA, offB, r, skin, flags, touching);
  }
  flags |= TouchingFlags(pos, offA, offB, r, skin, solidsKnown, touching);
  n->SetPosition(pos);
  SyncOne(&cc);
  return static_cast<CollisionFlags>(flags);
}

// ---------------------------------------------------------------- rays

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                           bool includeTriggers) {
  return RaycastExcept(origin, direction, maxDistance, hit, includeTriggers, nullptr);
}

bool PhysicsWorld::RaycastExcept(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                                 bool includeTriggers, const Node* except) {
  SyncIfStale();
  Vector3 dir = Vec::Normalized(direction);
  if (dir == Vector3(0.0f) || !(maxDistance > 0.0f)) return false;
  float limit = std::isfinite(maxDistance) ? std::min(maxDistance, kMaxRay) : kMaxRay;
  Vector3 end = origin + dir * limit;
  Aabb box{glm::min(origin, end), glm::max(origin, end)};
  float best = limit;
  Collider* bestCollider = nullptr;
  Vector3 bestNormal(0.0f);
  auto test = [&](Collider* c) {
    // A shape the ray's box does not reach cannot be hit: most neighbours in the grid are not near.
    if (!c || !c->shape_.bounds.Overlaps(box) || (except && InSubtree(c->node(), except))) return;
    float t;
    Vector3 nrm;
    if (!RayShape(origin, dir, best, c->shape_, t, nrm)) return;
    // Equal distances: the older collider wins, so results do not depend on the grid.
    if (bestCollider && (t > best || (t == best && c->serial() > bestCollider->serial()))) return;
    best = t;
    bestCollider = c;
    bestNormal = nrm;
  };
  solids_.grid.Query(box, [&](uint32_t slot) { test(solids_.items[slot]); });
  if (includeTriggers) volumes_.grid.Query(box, [&](uint32_t slot) { test(volumes_.items[slot]); });
  if (!bestCollider) return false;
  hit.collider = bestCollider;
  hit.distance = best;
  hit.point = origin + dir * best;
  hit.normal = bestNormal;
  return true;
}

}  // namespace pm
