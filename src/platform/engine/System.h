#pragma once

namespace pm {

class Scene;

// An engine subsystem (physics, UI events, animation, audio, rendering) that
// hooks the frame at fixed points. All hooks run on the main thread.
class System {
 public:
  virtual ~System() = default;
  // After every component's FixedUpdate of one fixed step.
  virtual void AfterFixedUpdate() {}
  // Before components' Update (input routing).
  virtual void BeforeUpdate() {}
  // After Update, scheduled actions and tweens.
  virtual void AfterUpdate() {}
  // After LateUpdate.
  virtual void AfterLateUpdate() {}
  // When a scene is about to be torn down.
  virtual void OnSceneUnloading(Scene&) {}
  // Lower runs first.
  virtual int Order() const { return 0; }
};

}  // namespace pm
