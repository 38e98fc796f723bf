/*
 * Builds scenes by name through registered builder functions and swaps the active one. LoadScene
 * only records a name; ProcessPendingLoad later hands it to Load, which LoadSceneNow reaches
 * directly outside a frame. Load tears the old scene down before it builds the new one, so the two
 * are never both active.
 */
#include "platform/engine/SceneManager.h"

#include <vector>

#include "platform/engine/Check.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/System.h"

namespace pm {

SceneManager::SceneManager(Engine* engine) : engine_(engine) {}
SceneManager::~SceneManager() = default;

void SceneManager::Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

bool SceneManager::Has(const std::string& name) const { return builders_.count(name) != 0; }

bool SceneManager::LoadScene(const std::string& name) {
  if (!Has(name)) {
    Log::Error("SceneManager: no scene named \"", name, "\"");
    return false;
  }
  // A later request before the switch replaces this one.
  pending_ = name;
  return true;
}

void SceneManager::UnloadAll() {
  if (!active_) return;
  // Listeners are told first, while the scene's nodes still exist.
  engine_->NotifySceneUnloading(*active_);
  engine_->DestroyRoots(*active_);
  // The old Scene object lives on until the next unload replaces it, so pointers to it stay valid
  // that long.
  retired_ = std::move(active_);
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  if (!PM_CHECK(!engine_->inFrame(), "SceneManager::LoadSceneNow: called inside a frame, where the scene's own ",
                "callbacks are running: use LoadScene, which switches at the end of the frame"))
    return false;
  return Load(name);
}

bool SceneManager::Load(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    Log::Error("SceneManager: no scene named \"", name, "\"");
    return false;
  }
  // Cleared before any scene code runs, so that a LoadScene call made during teardown, building or
  // waking stands as a new request.
  pending_.clear();
  UnloadAll();
  active_ = std::make_unique<Scene>(name, engine_);
  ++loadCount_;
  Log::Debug("Load scene ", name);
  // Build with every root suspended, then wake the scene as a whole, so that
  // Awake sees fully built objects.
  active_->building_ = true;
  it->second(*active_);
  active_->building_ = false;
  // A copy, because waking a root may add or remove roots; it also keeps each node alive during
  // the loop.
  auto roots = active_->roots();
  for (auto& r : roots) r->Resume();
  return true;
}

void SceneManager::ProcessPendingLoad() {
  if (pending_.empty()) return;
  // Load takes the name by reference and clears pending_, so it needs a copy.
  std::string name = pending_;
  Load(name);
}

}  // namespace pm
