/*
 * Runs the frame loop and the lifetime of nodes and components for one engine instance. Each frame
 * clamps and scales the elapsed time, runs queued Start calls, drains whole fixed steps, then
 * makes the update and late update passes with the systems' hooks around them. Destroy only halts
 * an object and queues it; EndOfFrame later runs its callbacks, parks it in a graveyard, strips
 * its raw pointers from the pass lists and only then frees the memory. DestroyRoots puts a whole
 * scene through the same teardown.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/engine/Check.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/System.h"
#include "platform/engine/Tween.h"

namespace pm {
namespace {
// Engines alive, oldest first: when the current one goes, the newest left takes over.
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*> live;
  return live;
}
}  // namespace

Engine::Engine()
    : scheduler_(std::make_unique<Scheduler>(this)),
      tweens_(std::make_unique<TweenManager>(this)),
      scenes_(std::make_unique<SceneManager>(this)),
      input_(std::make_unique<Input>()),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", this)) {
  static uint64_t serials = 0;
  serial_ = ++serials;
  LiveEngines().push_back(this);
  MakeCurrent(this);
  time_.fixedDeltaTime = Time::kFixedStep;
  for (auto& p : passes_) p.reserve(1024);
  pendingStart_.reserve(256);
  startBatch_.reserve(256);
}

Engine::~Engine() {
  // Tear down scenes while the engine is current so callbacks work.
  Engine* before = current_;
  MakeCurrent(this);
  scenes_->UnloadAll();
  DestroyRoots(*persistent_);
  tweens_->Clear();
  scheduler_->Clear();
  // Both raw lists are emptied before the owners, so neither is left pointing at a freed system.
  // This follows the scene teardown because component callbacks may still ask for a system.
  systems_.clear();
  foundSystems_.clear();
  ownedSystems_.clear();
  std::erase(LiveEngines(), this);
  // Another engine that was current gets its place back. If this one was current, the newest
  // survivor takes over: with A made before B, destroying B makes A current.
  MakeCurrent(before != this ? before : (LiveEngines().empty() ? nullptr : LiveEngines().back()));
}

Engine& Engine::NoEngine() {
  PM_CHECK(false, "Engine::Get: there is no engine: make a pm::Engine first (each test makes its own)");
  // The failed check does not end the function by itself; the abort keeps the noreturn promise
  // that Get() relies on.
  std::abort();
}

Scene& Engine::activeScene() {
  Scene* s = scenes_->activeScene();
  return s ? *s : *persistent_;
}

// Ids are dense and shared by all engines of the process, so they can index foundSystems_
// directly; an engine without that system has a null or no entry there.
size_t Engine::NextSystemTypeId() {
  static size_t next = 0;
  return next++;
}

void Engine::AddSystem(System* s) {
  systems_.push_back(s);
  // The stable sort keeps systems of equal Order() in the order they were added: adding a second 0
  // to orders 0, 10 puts it between them.
  std::stable_sort(systems_.begin(), systems_.end(), [](System* a, System* b) { return a->Order() < b->Order(); });
}

void Engine::RemoveSystem(System* s) { std::erase(systems_, s); }

void Engine::NotifySceneUnloading(Scene& scene) {
  for (System* s : systems_) s->OnSceneUnloading(scene);
}

// A linear search that adds an empty slot for an unknown key. The reference points into a vector,
// so use it at once: adding another key may move the slots.
Handle<Component>& Engine::SingletonSlot(const void* key) {
  for (auto& [k, h] : singletons_)
    if (k == key) return h;
  return singletons_.emplace_back(key, Handle<Component>()).second;
}

// steps_ is a bit mask, so one component can sit in several pass lists. They hold raw pointers,
// which Compact must remove before the component is freed.
void Engine::Register(Component* c) {
  ++behaviourCount_;
  if (c->steps_ & Component::kFixedUpdate) passes_[kFixedPass].push_back(c);
  if (c->steps_ & Component::kUpdate) passes_[kUpdatePass].push_back(c);
  if (c->steps_ & Component::kLateUpdate) passes_[kLatePass].push_back(c);
}

void Engine::QueueStart(Component* c) {
  if (!c->started()) pendingStart_.push_back(c);
}

// Swapping the queue out lets a Start queue further components without disturbing the loop; the
// outer loop picks them up in the same call. A component that is inactive or disabled here is
// dropped without Start and has to be queued again.
void Engine::RunPendingStarts() {
  while (!pendingStart_.empty()) {
    startBatch_.swap(pendingStart_);
    for (Component* c : startBatch_) {
      if (c->started() || c->destroyPending() || !c->isActiveAndEnabled()) continue;
      c->SetHalt(Component::kNotStarted, false);
      c->Start();
    }
    startBatch_.clear();
  }
}

// Any halt bit (not started, destroy pending, destroyed and so on) keeps a component out of the
// passes, so a single comparison decides.
bool Engine::Steps(const Component* c) { return c->halt_ == 0; }

template <void (Component::*Callback)()>
void Engine::RunPass(StepPass pass) {
  // Components added during the pass wait for the next one.
  const std::vector<Component*>& list = passes_[pass];
  const size_t n = list.size();
  // Indexed because a callback may register components, and the growing vector could invalidate
  // iterators.
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (Steps(c)) (c->*Callback)();
  }
}

void Engine::FixedStep() {
  time_.inFixedStep = true;
  // stepDeltaTime follows the running phase: the fixed step here, the frame's delta again once the
  // step is over.
  time_.stepDeltaTime = time_.fixedDeltaTime;
  time_.fixedTime += time_.fixedDeltaTime;
  RunPendingStarts();
  RunPass<&Component::FixedUpdate>(kFixedPass);
  for (System* s : systems_) s->AfterFixedUpdate();
  time_.inFixedStep = false;
  time_.stepDeltaTime = time_.deltaTime;
}

void Engine::Frame(float dt) {
  if (!PM_CHECK(!inFrame_, "Engine::Frame: called from inside a frame: let the running frame finish")) return;
  Engine* prev = current_;
  MakeCurrent(this);
  inFrame_ = true;
  // A negative dt counts as zero and a long stall is cut to maximumDeltaTime, which bounds the
  // fixed steps it can cause. realtimeSinceStartup below takes the uncut dt.
  float unscaled = std::min(std::max(dt, 0.0f), time_.maximumDeltaTime);
  time_.unscaledDeltaTime = unscaled;
  time_.deltaTime = unscaled * time_.timeScale;
  time_.stepDeltaTime = time_.deltaTime;
  time_.unscaledTime += unscaled;
  time_.realtimeSinceStartup += dt;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  RunPendingStarts();
  // Whole steps are taken out and the rest carries over: 0.05 accumulated with a 0.02 step gives
  // two steps and leaves 0.01 for the next frame. With timeScale 0 nothing is added, while Update
  // still runs.
  time_.accumulator += time_.deltaTime;
  // Small epsilon so 0.02 multiples do not lose a step to rounding.
  while (time_.accumulator + 1e-9 >= time_.fixedDeltaTime) {
    time_.accumulator -= time_.fixedDeltaTime;
    FixedStep();
  }

  // Fixed steps may have created components; starting them now lets them join this frame's Update.
  RunPendingStarts();
  for (System* s : systems_) s->BeforeUpdate();
  RunPass<&Component::Update>(kUpdatePass);
  scheduler_->Update();
  tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);
  for (System* s : systems_) s->AfterUpdate();

  RunPendingStarts();
  RunPass<&Component::LateUpdate>(kLatePass);
  for (System* s : systems_) s->AfterLateUpdate();

  EndOfFrame();
  inFrame_ = false;
  MakeCurrent(prev ? prev : this);
}

void Engine::Advance(double seconds) {
  float step = FrameInterval();
  // Rounds to the nearest whole frame: 0.04 seconds at 60 frames per second is 2.4, so 2 frames
  // run. timeScale does not change the count.
  int64_t frames = static_cast<int64_t>(std::llround(seconds / step));
  for (int64_t i = 0; i < frames; ++i) Frame(step);
}

void Engine::Destroy(Node* n) {
  if (!n || n->destroyPending()) return;
  if (!PM_CHECK(n->scene() && n->scene()->engine() == this, "Engine::Destroy: \"", n->name,
                "\" belongs to another engine: destroy it through its own engine"))
    return;
  // The whole subtree stops running now; it is torn down at the end of the frame.
  n->MarkDestroyPending();
  destroyNodes_.push_back(Handle<Node>::From(n));
}

void Engine::Destroy(Component* c) {
  if (!c || c->destroyPending() || c->destroyed()) return;
  if (!PM_CHECK(c->node_ && c->node_->scene() && c->node_->scene()->engine() == this,
                "Engine::Destroy: the component belongs to another engine (or to no node): destroy it through its own "
                "engine"))
    return;
  // The halt bit stops the component's callbacks in the passes at once; OnDisable and OnDestroy
  // wait for EndOfFrame.
  c->SetHalt(Component::kDestroyPending, true);
  destroyComponents_.push_back(Handle<Component>::From(c));
}

void Engine::DontDestroyOnLoad(Node* n) {
  if (!n) return;
  // The whole tree moves, not just `n`, since a scene's list owns roots only.
  Node* root = n->Root();
  if (root->scene_ == persistent_.get()) return;
  if (!PM_CHECK(root->scene_->engine() == this, "DontDestroyOnLoad: \"", root->name,
                "\" belongs to another engine: keep it through its own engine"))
    return;
  if (!PM_CHECK(!root->tornDown_, "DontDestroyOnLoad: \"", root->name,
                "\" is already destroyed: keep the node instead of destroying it"))
    return;
  root->dontDestroyOnLoad_ = true;
  auto keep = root->scene_->RemoveRoot(root);
  if (keep) persistent_->AddRoot(std::move(keep));
}

void Engine::FinishComponent(Component* c) {
  if (c->destroyed()) return;
  ++c->routineEpoch_;
  // The flag is cleared before the call so that a nested teardown cannot run OnDisable twice.
  // OnDestroy goes only to components that have awoken.
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  c->SetHalt(Component::kDestroyed, true);
  needsCompact_ = true;
}

void Engine::DestroyNodeTree(Node* n) {
  n->tornDown_ = true;
  if (n->tweens_) tweens_->NoteDeadTarget();
  n->SetHalt(Node::kDestroyPending, true);
  // Sizes are read again on each turn because callbacks may add components or children. A node's
  // own components finish before its children's.
  for (size_t i = 0; i < n->components_.size(); ++i) FinishComponent(n->components_[i].get());
  for (size_t i = 0; i < n->children_.size(); ++i) DestroyNodeTree(n->children_[i].get());
  n->SetHalt(Node::kInactive, true);
}

// Only marks the node and lists its parent or scene once, so lists being walked stay intact and
// many removed siblings cost one sweep.
void Engine::Detach(Node* n) {
  if (n->detaching_) return;
  n->detaching_ = true;
  if (Node* p = n->parent_) {
    if (!p->sweepChildren_) {
      p->sweepChildren_ = true;
      sweepParents_.push_back(p);
    }
  } else if (Scene* s = n->scene_) {
    if (!s->sweepRoots_) {
      s->sweepRoots_ = true;
      sweepScenes_.push_back(s);
    }
  }
}

void Engine::SweepDetached() {
  // Moves the detached nodes of a list to the graveyard, keeping the others in order.
  auto sweep = [this](std::vector<std::shared_ptr<Node>>& list) {
    // Compacts in place: for A, B, C with B detached, A stays at 0, B goes to the graveyard, C
    // moves to 1 and the list shrinks to 2.
    size_t kept = 0;
    for (auto& n : list) {
      if (n->detaching_)
        graveyard_.push_back(std::move(n));
      else
        list[kept++] = std::move(n);
    }
    list.resize(kept);
  };
  // Parents first: a swept child keeps its detached parent alive in the graveyard.
  for (size_t i = 0; i < sweepParents_.size(); ++i) {
    Node* p = sweepParents_[i];
    p->sweepChildren_ = false;
    // Only the entries added by this sweep lose their parent pointer.
    size_t before = graveyard_.size();
    sweep(p->children_);
    for (size_t j = before; j < graveyard_.size(); ++j) graveyard_[j]->parent_ = nullptr;
  }
  sweepParents_.clear();
  for (Scene* s : sweepScenes_) {
    s->sweepRoots_ = false;
    sweep(s->roots_);
  }
  sweepScenes_.clear();
}

void Engine::TearDown(Node* n) {
  if (n->tornDown_) return;
  // Disable the whole tree first, then destroy it, as engines do.
  if (n->activeInHierarchy()) n->BecameInactive();
  DestroyNodeTree(n);
  Detach(n);
}

void Engine::DestroyNow(Node* n) {
  TearDown(n);
  // Released only after the behaviour lists forget the components.
  SweepDetached();
}

void Engine::DestroyRoots(Scene& scene) {
  // One sweep for all the roots, however many: a map change stays linear.
  // Roots made by the teardown's own callbacks go in a further round.
  std::vector<Node*> roots;
  // Rounds 0 to 7 may run; if roots still remain after that, the check reports it and they are
  // left in place.
  for (int round = 0; !scene.roots_.empty(); ++round) {
    if (!PM_CHECK(round < 8, "Scene \"", scene.name(),
                  "\": nodes keep being made while it is torn down: ", "make nothing in OnDisable or OnDestroy"))
      break;
    roots.clear();
    // Copied first because teardown callbacks may add roots to the list being read.
    for (auto& r : scene.roots_) roots.push_back(r.get());
    for (Node* r : roots) TearDown(r);
    SweepDetached();
  }
}

void Engine::Compact() {
  if (!needsCompact_) return;
  auto gone = [](Component* c) { return c->destroyed(); };
  for (auto& p : passes_) std::erase_if(p, gone);
  std::erase_if(pendingStart_, gone);
  needsCompact_ = false;
}

void Engine::EndOfFrame() {
  // Destruction may destroy more (OnDestroy handlers): loop until quiet.
  // The batches keep their capacity from frame to frame.
  while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
    // Destroys requested by callbacks land in the emptied queue, not in the batch being walked,
    // and the outer loop takes them next.
    destroyNodesBatch_.swap(destroyNodes_);
    // Nodes stay allocated in the graveyard until the frame ends, so a node
    // queued after its (already destroyed) ancestor is still there to visit.
    for (const Handle<Node>& h : destroyNodesBatch_)
      if (Node* n = h.get()) TearDown(n);
    destroyNodesBatch_.clear();
    SweepDetached();
    destroyComponentsBatch_.swap(destroyComponents_);
    for (const Handle<Component>& h : destroyComponentsBatch_) {
      Component* c = h.get();
      // The component may already have gone with its node, as nodes are handled first.
      if (!c || c->destroyed()) continue;
      FinishComponent(c);
      Node* owner = c->node_;
      auto& list = owner->components_;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
          componentGraveyard_.push_back(std::move(*it));
          list.erase(it);
          break;
        }
    }
    destroyComponentsBatch_.clear();
  }
  // Samples nobody consumed (no UI system) still move the pointer.
  auto& pending = input_->pendingPointer();
  if (!pending.empty()) {
    input_->SetMousePosition(pending.back().position);
    input_->ClearPointer();
  }
  input_->pendingText().clear();
  // A load may tear down more components, so it precedes Compact, which in turn must precede
  // freeing the graveyards.
  scenes_->ProcessPendingLoad();
  Compact();
  tweens_->DropDeadTargets();  // before their nodes go
  graveyard_.clear();
  componentGraveyard_.clear();
}

void Destroy(Node* n) { Engine::Get().Destroy(n); }
void Destroy(Component* c) { Engine::Get().Destroy(c); }
void DontDestroyOnLoad(Node* n) { Engine::Get().DontDestroyOnLoad(n); }

// --- Time facade

void Time::SetTimeScale(float s) { Now().timeScale = std::max(0.0f, s); }

TimeState& Time::NoEngine() { Engine::NoEngine(); }

}  // namespace pm
