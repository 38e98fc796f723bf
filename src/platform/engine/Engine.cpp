#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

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
Engine* g_current = nullptr;
}

Engine::Engine()
    : scheduler_(std::make_unique<Scheduler>(this)),
      tweens_(std::make_unique<TweenManager>(this)),
      scenes_(std::make_unique<SceneManager>(this)),
      input_(std::make_unique<Input>()),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", this)) {
  previous_ = g_current;
  g_current = this;
  time_.fixedDeltaTime = Time::kFixedStep;
  behaviours_.reserve(1024);
  pendingStart_.reserve(256);
  startBatch_.reserve(256);
}

Engine::~Engine() {
  // Tear down scenes while the engine is still current so callbacks work.
  g_current = this;
  scenes_->UnloadAll();
  for (auto& r : std::vector<std::shared_ptr<Node>>(persistent_->roots())) DestroyNow(r.get());
  tweens_->Clear();
  scheduler_->Clear();
  systems_.clear();
  ownedSystems_.clear();
  g_current = previous_;
}

Engine* Engine::Current() { return g_current; }
Engine& Engine::Get() { return *g_current; }

Scene& Engine::activeScene() {
  Scene* s = scenes_->activeScene();
  return s ? *s : *persistent_;
}

void Engine::AddSystem(System* s) {
  systems_.push_back(s);
  std::stable_sort(systems_.begin(), systems_.end(), [](System* a, System* b) { return a->Order() < b->Order(); });
}

void Engine::RemoveSystem(System* s) { std::erase(systems_, s); }

void Engine::NotifySceneUnloading(Scene& scene) {
  for (System* s : systems_) s->OnSceneUnloading(scene);
}

void Engine::Register(Component* c) { behaviours_.push_back(c); }

void Engine::QueueStart(Component* c) {
  if (!c->started_) pendingStart_.push_back(c);
}

void Engine::RunPendingStarts() {
  while (!pendingStart_.empty()) {
    startBatch_.swap(pendingStart_);
    for (Component* c : startBatch_) {
      if (c->started_ || c->destroyed_ || c->destroyPending_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      c->Start();
    }
    startBatch_.clear();
  }
}

bool Engine::Runs(const Component* c) {
  return c->started_ && !c->destroyed_ && !c->destroyPending_ && c->enabled_ && c->node_->activeInHierarchy() &&
         !c->node_->destroyPending_;
}

void Engine::FixedStep() {
  time_.inFixedStep = true;
  time_.fixedTime += time_.fixedDeltaTime;
  RunPendingStarts();
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (Runs(c)) c->FixedUpdate();
  }
  for (System* s : systems_) s->AfterFixedUpdate();
  time_.inFixedStep = false;
}

void Engine::Frame(float dt) {
  Engine* prev = g_current;
  g_current = this;
  float unscaled = std::min(std::max(dt, 0.0f), time_.maximumDeltaTime);
  time_.unscaledDeltaTime = unscaled;
  time_.deltaTime = unscaled * time_.timeScale;
  time_.unscaledTime += unscaled;
  time_.realtimeSinceStartup += dt;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  RunPendingStarts();
  time_.accumulator += time_.deltaTime;
  // Small epsilon so 0.02 multiples do not lose a step to rounding.
  while (time_.accumulator + 1e-9 >= time_.fixedDeltaTime) {
    time_.accumulator -= time_.fixedDeltaTime;
    FixedStep();
  }

  RunPendingStarts();
  for (System* s : systems_) s->BeforeUpdate();
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (Runs(c)) c->Update();
  }
  scheduler_->Update();
  tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);
  for (System* s : systems_) s->AfterUpdate();

  RunPendingStarts();
  n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (Runs(c)) c->LateUpdate();
  }
  for (System* s : systems_) s->AfterLateUpdate();

  EndOfFrame();
  g_current = prev ? prev : this;
}

void Engine::Advance(double seconds) {
  float step = FrameInterval();
  int64_t frames = static_cast<int64_t>(std::llround(seconds / step));
  for (int64_t i = 0; i < frames; ++i) Frame(step);
}

void Engine::Destroy(Node* n) {
  if (!n || n->destroyPending_) return;
  // The whole subtree stops running now; it is torn down at the end of the frame.
  n->MarkDestroyPending();
  destroyNodes_.push_back(n);
}

void Engine::Destroy(Component* c) {
  if (!c || c->destroyPending_ || c->destroyed_) return;
  c->destroyPending_ = true;
  destroyComponents_.push_back(c);
}

void Engine::DontDestroyOnLoad(Node* n) {
  if (!n) return;
  Node* root = n->Root();
  if (root->scene_ == persistent_.get()) return;
  root->dontDestroyOnLoad_ = true;
  auto keep = root->scene_->RemoveRoot(root);
  if (keep) persistent_->AddRoot(std::move(keep));
}

void Engine::FinishComponent(Component* c) {
  if (c->destroyed_) return;
  ++c->routineEpoch_;
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  c->destroyed_ = true;
  needsCompact_ = true;
}

void Engine::DestroyNodeTree(Node* n) {
  n->destroyPending_ = true;
  for (size_t i = 0; i < n->components_.size(); ++i) FinishComponent(n->components_[i].get());
  for (size_t i = 0; i < n->children_.size(); ++i) DestroyNodeTree(n->children_[i].get());
  n->activeInHierarchy_ = false;
}

void Engine::DestroyNow(Node* n) {
  // Disable the whole tree first, then destroy it, as engines do.
  if (n->activeInHierarchy_) n->BecameInactive();
  DestroyNodeTree(n);
  std::shared_ptr<Node> keep;
  if (n->parent_) {
    auto& sib = n->parent_->children_;
    for (auto it = sib.begin(); it != sib.end(); ++it)
      if (it->get() == n) {
        keep = std::move(*it);
        sib.erase(it);
        break;
      }
    n->parent_ = nullptr;
  } else if (n->scene_) {
    keep = n->scene_->RemoveRoot(n);
  }
  // Released only after the behaviour list forgets the components.
  if (keep) graveyard_.push_back(std::move(keep));
}

void Engine::Compact() {
  if (!needsCompact_) return;
  std::erase_if(behaviours_, [](Component* c) { return c->destroyed_; });
  std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
  needsCompact_ = false;
}

void Engine::EndOfFrame() {
  // Destruction may destroy more (OnDestroy handlers): loop until quiet.
  while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
    auto nodes = std::move(destroyNodes_);
    destroyNodes_.clear();
    // Nodes stay allocated in the graveyard until the frame ends, so a node
    // queued after its (already destroyed) ancestor is still safe to visit.
    for (Node* n : nodes) DestroyNow(n);
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (Component* c : comps) {
      if (c->destroyed_) continue;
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
  }
  // Samples nobody consumed (no UI system) still move the pointer.
  auto& pending = input_->pendingPointer();
  if (!pending.empty()) {
    input_->SetMousePosition(pending.back().position);
    input_->ClearPointer();
  }
  input_->pendingText().clear();
  scenes_->ProcessPendingLoad();
  Compact();
  graveyard_.clear();
  componentGraveyard_.clear();
}

void Destroy(Node* n) { Engine::Get().Destroy(n); }
void Destroy(Component* c) { Engine::Get().Destroy(c); }
void DontDestroyOnLoad(Node* n) { Engine::Get().DontDestroyOnLoad(n); }

// --- Time facade

float Time::deltaTime() {
  auto& t = Engine::Get().time();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::fixedDeltaTime() { return Engine::Get().time().fixedDeltaTime; }
float Time::unscaledDeltaTime() { return Engine::Get().time().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
  auto& t = Engine::Get().time();
  return t.inFixedStep ? t.fixedTime : t.time;
}
float Time::unscaledTime() { return static_cast<float>(Engine::Get().time().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Get().time().realtimeSinceStartup); }
int64_t Time::frameCount() { return Engine::Get().time().frameCount; }
float Time::timeScale() { return Engine::Get().time().timeScale; }
void Time::SetTimeScale(float s) { Engine::Get().time().timeScale = std::max(0.0f, s); }

}  // namespace pm
