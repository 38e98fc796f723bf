#pragma once
#include <string>

#include "platform/engine/EngineSingleton.h"

// Shared by the publisher layer's scene-object singletons: the instance is a
// component on its own node of the DontDestroyOnLoad scene, so it survives
// scene loads and goes with its engine (see pm::EngineSingleton).
template <class T>
class SceneSingleton : public pm::Component {
 public:
  static T* Existing() { return pm::EngineSingleton<T>::Get(); }

  void Awake() override {
    // The first instance to wake is the singleton (one built by a scene too).
    if (!Existing()) {
      pm::EngineSingleton<T>::Set(static_cast<T*>(this));
      OnInstanceCreate();
    }
  }

 protected:
  virtual void OnInstanceCreate() {}
  static T& Create(const std::string& nodeName) { return pm::EngineSingleton<T>::GetOrCreate(nodeName); }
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
