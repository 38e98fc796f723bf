#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Handle.h"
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

  // The engine that is running a frame, else the one made or run last that
  // still lives; null when there is none.
  static Engine* Current() { return current_; }
  // Current(), which must exist: without an engine this reports the misuse
  // and aborts (there is nothing to act on).
  static Engine& Get() { return current_ ? *current_ : NoEngine(); }

  TimeState& time() { return time_; }
  // The one queue of delayed work: component routines and posted completions.
  Scheduler& scheduler() { return *scheduler_; }
  TweenManager& tweens() { return *tweens_; }
  SceneManager& scenes() { return *scenes_; }
  Input& input() { return *input_; }
  // The scene that holds DontDestroyOnLoad roots.
  Scene& persistentScene() { return *persistent_; }
  // The scene new nodes go to by default.
  Scene& activeScene();

  // Runs one frame of `dt` seconds: starts, fixed steps, update, late update,
  // end-of-frame destruction and scene switch. Not from inside a frame.
  void Frame(float dt);
  // Runs frames at the target rate until `seconds` of game time have passed.
  void Advance(double seconds);
  // True while Frame runs (callbacks are inside it).
  bool inFrame() const { return inFrame_; }
  // A number no other engine of this process has had (an address may be reused).
  uint64_t serial() const { return serial_; }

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
    // Remembered per type: systems are asked for in per-step paths.
    size_t id = SystemTypeId<T>();
    if (id < foundSystems_.size() && foundSystems_[id]) return static_cast<T*>(foundSystems_[id]);
    for (const auto& s : ownedSystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) {
        if (id >= foundSystems_.size()) foundSystems_.resize(id + 1, nullptr);
        foundSystems_[id] = t;
        return t;
      }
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

  // False when no frame of this engine is ever drawn (the headless shell):
  // work whose only effect is the picture, such as posing meshes, may be left out.
  void SetDrawing(bool on) { drawing_ = on; }
  bool drawing() const { return drawing_; }
  // Screen positions are worked out (floating labels placed) although no
  // frame is drawn: a headless run that reports where things would sit.
  void SetScreenLayout(bool on) { screenLayout_ = on; }
  // True where floating HUD elements must be placed: when drawing, or when asked to.
  bool placesOnScreen() const { return drawing_ || screenLayout_; }

  // The weak slot `key` names in this engine (see EngineSingleton).
  Handle<Component>& SingletonSlot(const void* key);

  // --- internal, used by Node/Component/SceneManager
  void Register(Component* c);
  void QueueStart(Component* c);
  // Tears `n` and its subtree down at once (OnDisable, OnDestroy) and takes
  // it out of its parent or scene.
  void DestroyNow(Node* n);
  // The same for every root of `scene`, in one sweep.
  void DestroyRoots(Scene& scene);
  void NotifySceneUnloading(Scene& s);
  size_t BehaviourCount() const { return behaviourCount_; }

 private:
  friend class Time;
  enum StepPass { kFixedPass, kUpdatePass, kLatePass, kPassCount };
  [[noreturn]] static Engine& NoEngine();
  static void MakeCurrent(Engine* e) {
    current_ = e;
    Time::current_ = e ? &e->time_ : nullptr;
  }
  static bool Steps(const Component* c);
  template <void (Component::*Callback)()>
  void RunPass(StepPass pass);
  void RunPendingStarts();
  void FixedStep();
  void EndOfFrame();
  // Disables, then destroys the tree of `n` and marks it to leave its list.
  void TearDown(Node* n);
  void DestroyNodeTree(Node* n);
  void FinishComponent(Component* c);
  // Marks a torn-down node to leave its parent's (or scene's) list.
  void Detach(Node* n);
  // Moves every detached node out of the lists they were in.
  void SweepDetached();
  void Compact();

  static inline Engine* current_ = nullptr;

  TimeState time_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Scene> persistent_;
  std::vector<System*> systems_;
  std::vector<std::unique_ptr<System>> ownedSystems_;
  // FindSystem's answers by SystemTypeId (owned systems live as long as the engine).
  mutable std::vector<System*> foundSystems_;
  static size_t NextSystemTypeId();
  template <class T>
  static size_t SystemTypeId() {
    static const size_t id = NextSystemTypeId();
    return id;
  }
  // Components by the per-frame pass they take part in, in creation order.
  std::vector<Component*> passes_[kPassCount];
  size_t behaviourCount_ = 0;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> startBatch_;
  // Destroys asked for, as handles: an unload at the end of the frame may free
  // a queued node (a desk's OnDestroy queues its bubble, which the same unload
  // frees), and a later frame must read that as gone, not touch the memory.
  std::vector<Handle<Node>> destroyNodes_, destroyNodesBatch_;
  std::vector<Handle<Component>> destroyComponents_, destroyComponentsBatch_;
  // Parents and scenes whose lists hold detached nodes.
  std::vector<Node*> sweepParents_;
  std::vector<Scene*> sweepScenes_;
  std::vector<std::shared_ptr<Node>> graveyard_;
  std::vector<std::shared_ptr<Component>> componentGraveyard_;
  std::vector<std::pair<const void*, Handle<Component>>> singletons_;
  bool needsCompact_ = false;
  bool inFrame_ = false;
  int targetFrameRate_ = Time::kTargetFrameRate;
  bool drawing_ = true;
  bool screenLayout_ = false;
  uint64_t serial_;
};

// Engine-style free functions acting on the current engine.
void Destroy(Node* n);
void Destroy(Component* c);
void DontDestroyOnLoad(Node* n);

}  // namespace pm
