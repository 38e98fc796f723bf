#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/System.h"
#include "platform/engine/Time.h"

namespace pm {

class Node;
class Component;
class Scene;
class Scheduler;
class TweenManager;
class SceneManager;
class Input;
class System;

// One game engine instance: the frame loop, object lifetime and the
// per-engine facilities. Exactly one is "current" at a time; tests make their own.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();
  static Engine& Get();

  TimeState& time() { return time_; }
  Scheduler& scheduler() { return *scheduler_; }
  TweenManager& tweens() { return *tweens_; }
  SceneManager& scenes() { return *scenes_; }
  Input& input() { return *input_; }
  // The scene that holds DontDestroyOnLoad roots.
  Scene& persistentScene() { return *persistent_; }
  // The scene new nodes go to by default.
  Scene& activeScene();

  // Runs one frame of `dt` seconds: starts, fixed steps, update, late update,
  // end-of-frame destruction and scene switch.
  void Frame(float dt);
  // Runs frames at the target rate until `seconds` of game time have passed.
  void Advance(double seconds);

  void AddSystem(System* s);
  void RemoveSystem(System* s);
  // The engine's own subsystem of type T, made and added on first use; it
  // lives until the engine is destroyed (after every scene is torn down).
  template <class T>
  T& GetSystem() {
    if (T* t = FindSystem<T>()) return *t;
    auto made = std::make_unique<T>();
    T& ref = *made;
    ownedSystems_.push_back(std::move(made));
    AddSystem(&ref);
    return ref;
  }
  // Null when no subsystem of type T has been made yet (teardown paths use
  // this so they never create one).
  template <class T>
  T* FindSystem() const {
    for (const auto& s : ownedSystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  void Destroy(Node* n);
  void Destroy(Component* c);
  void DontDestroyOnLoad(Node* n);

  // The frame rate the shells pace frames at (Time::kTargetFrameRate unless
  // the game sets another; 0 or less means the default).
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : Time::kTargetFrameRate; }
  int targetFrameRate() const { return targetFrameRate_; }
  float FrameInterval() const { return 1.0f / static_cast<float>(targetFrameRate_); }

  // --- internal, used by Node/Component
  void Register(Component* c);
  void QueueStart(Component* c);
  void DestroyNow(Node* n);
  void NotifySceneUnloading(Scene& s);
  size_t BehaviourCount() const { return behaviours_.size(); }

 private:
  static bool Runs(const Component* c);
  void RunPendingStarts();
  void FixedStep();
  void EndOfFrame();
  void DestroyNodeTree(Node* n);
  void FinishComponent(Component* c);
  void Compact();

  TimeState time_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Scene> persistent_;
  std::vector<System*> systems_;
  std::vector<std::unique_ptr<System>> ownedSystems_;
  std::vector<Component*> behaviours_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> startBatch_;
  std::vector<Node*> destroyNodes_;
  std::vector<Component*> destroyComponents_;
  std::vector<std::shared_ptr<Node>> graveyard_;
  std::vector<std::shared_ptr<Component>> componentGraveyard_;
  bool needsCompact_ = false;
  int targetFrameRate_ = Time::kTargetFrameRate;
  Engine* previous_ = nullptr;
};

// Engine-style free functions acting on the current engine.
void Destroy(Node* n);
void Destroy(Component* c);
void DontDestroyOnLoad(Node* n);

}  // namespace pm
