#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace pm {

class Engine;
class Scene;

// Scenes are built by name from registered builders. LoadScene takes effect
// at the end of the frame: the old scene's nodes are destroyed (except
// DontDestroyOnLoad roots) and the builder fills a new scene.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  explicit SceneManager(Engine* engine);
  ~SceneManager();

  void Register(const std::string& name, Builder builder);
  bool Has(const std::string& name) const;
  // Returns false (and logs) for an unknown scene.
  bool LoadScene(const std::string& name);
  // Loads at once (start-up and tests); refused inside a frame.
  bool LoadSceneNow(const std::string& name);
  Scene* activeScene() const { return active_.get(); }
  const std::string& pendingLoad() const { return pending_; }
  int loadCount() const { return loadCount_; }

  // --- internal
  void ProcessPendingLoad();
  void UnloadAll();

 private:
  bool Load(const std::string& name);
  Engine* engine_;
  std::map<std::string, Builder> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> retired_;
  std::string pending_;
  int loadCount_ = 0;
};

}  // namespace pm
