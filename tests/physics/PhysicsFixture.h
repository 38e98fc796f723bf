/*
 * Gives the physics tests an engine to build small scenes in, and a journal that records trigger
 * callbacks as text. The builders place nodes in the engine's active scene and return the collider
 * or controller, so a test can go on changing it. Every journal they attach writes to the
 * fixture's one vector, so notifications from several nodes line up in the order they came. A test
 * builds its scene, lets time pass with Steps, then reads and empties the journal with Take.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

// Writes every trigger notification it receives as "node:Enter:other".
class TriggerJournal : public pm::Component {
 public:
  explicit TriggerJournal(std::vector<std::string>* journal) : log(journal) {}
  void OnTriggerEnter(pm::Collider* other) override { Note("Enter", other); }
  void OnTriggerStay(pm::Collider* other) override { Note("Stay", other); }
  void OnTriggerExit(pm::Collider* other) override { Note("Exit", other); }
  std::vector<std::string>* log;

 private:
  void Note(const char* what, pm::Collider* other) {
    log->push_back(node()->name + ":" + what + ":" + other->node()->name);
  }
};

struct PhysicsFixture : ::testing::Test {
  std::vector<std::string> log;  // outlives the engine, whose teardown may still write
  pm::Engine engine;

  pm::Node* MakeNode(const std::string& name, const pm::Vector3& pos, pm::Node* parent = nullptr) {
    pm::Node* n = engine.activeScene().CreateNode(name, parent);
    n->SetPosition(pos);
    return n;
  }
  pm::BoxCollider* Box(const std::string& name, const pm::Vector3& pos, const pm::Vector3& size, bool trigger,
                       const std::string& tag = "Untagged") {
    pm::Node* n = MakeNode(name, pos);
    n->tag = tag;
    auto* b = n->AddComponent<pm::BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    return b;
  }
  // A trigger volume that writes to the journal.
  pm::BoxCollider* Volume(const std::string& name, const pm::Vector3& pos, const pm::Vector3& size = {2, 2, 2}) {
    auto* b = Box(name, pos, size, true);
    b->node()->AddComponent<TriggerJournal>(&log);
    return b;
  }
  // A character controller standing with its feet at `feet`, writing to the journal.
  pm::CharacterController* Walker(const std::string& name, const pm::Vector3& feet, bool journal = true) {
    pm::Node* n = MakeNode(name, feet);
    auto* cc = n->AddComponent<pm::CharacterController>();
    // The node's origin is at the feet, so the capsule's middle is lifted 1 above it.
    cc->center = {0, 1, 0};
    if (journal) n->AddComponent<TriggerJournal>(&log);
    return cc;
  }
  void Steps(int n) {
    // Each frame lasts exactly one fixed step, so Steps(3) advances time by 3 * kFixedStep.
    for (int i = 0; i < n; ++i) engine.Frame(pm::Time::kFixedStep);
  }
  std::vector<std::string> Take() {
    auto out = std::move(log);
    // A moved-from vector may hold anything, so it is emptied explicitly. The journals point at
    // this member, so they go on writing to it afterwards.
    log.clear();
    return out;
  }
};
