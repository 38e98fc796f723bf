#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"

namespace pm {

// The one scene object of type T of the current engine (the joystick the tools
// steer, a publisher singleton on the DontDestroyOnLoad scene). The engine
// holds the slot, weakly: it reads null once the object is destroyed, never
// answers for another engine and goes with its engine, so it needs no reset.
template <class T>
class EngineSingleton {
 public:
  // Null without an engine, before Set or once the object is gone.
  static T* Get() {
    Engine* e = Engine::Current();
    return e ? static_cast<T*>(e->SingletonSlot(&key_).get()) : nullptr;
  }
  // Makes `t` its engine's object; null clears the current engine's (if any).
  static void Set(T* t) {
    Engine* e = t && t->node() ? t->node()->scene()->engine() : Engine::Current();
    if (e) e->SingletonSlot(&key_) = Handle<Component>::From(t);
  }
  // The object, made first when there is none: a T on its own node named
  // `nodeName` on the DontDestroyOnLoad scene, so it survives scene loads.
  static T& GetOrCreate(const std::string& nodeName) {
    if (T* t = Get()) return *t;
    T* made = Engine::Get().persistentScene().CreateNode(nodeName)->template AddComponent<T>();
    if (!Get()) Set(made);  // T's Awake may have claimed the slot already
    return *Get();
  }

 private:
  static inline char key_ = 0;  // its address names the slot (not const: never merged)
};

}  // namespace pm
