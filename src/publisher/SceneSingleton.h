#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"

// Shared by the publisher layer's scene-object singletons: the instance is a
// component on its own node of the DontDestroyOnLoad scene, so it survives
// scene loads and goes with its engine.
template <class T>
class SceneSingleton : public pm::Component {
 public:
  static T* Existing() { return Slot().get(); }

  void Awake() override {
    // The first instance to wake is the singleton (one built by a scene too).
    if (!Slot()) {
      Slot() = pm::Handle<T>::From(static_cast<T*>(this));
      OnInstanceCreate();
    }
  }

 protected:
  virtual void OnInstanceCreate() {}
  static T& Create(const std::string& nodeName) {
    if (T* t = Slot().get()) return *t;
    pm::Node* n = pm::Engine::Get().persistentScene().CreateNode(nodeName);
    T* t = n->AddComponent<T>();
    if (!Slot()) Slot() = pm::Handle<T>::From(t);
    return *Slot().get();
  }

 private:
  static pm::Handle<T>& Slot() {
    static pm::Handle<T> h;
    return h;
  }
};

// The facade's singletons: a node named after the type.
template <class T>
class PXNSingleton : public SceneSingleton<T> {
 public:
  static T& Instance() { return SceneSingleton<T>::Create(T::kTypeName); }
};

// The advert layer's singletons: a node named "__" followed by the type.
template <class T>
class QZSingleton : public SceneSingleton<T> {
 public:
  static T& Instance() { return SceneSingleton<T>::Create(std::string("__") + T::kTypeName); }
};
