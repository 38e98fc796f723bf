#pragma once
#include "platform/engine/Engine.h"
#include "platform/engine/EngineSingleton.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"

// The one panel a stand-in service draws its test face on: the engine's
// panel if it has one, else built from its prefab in the persistent scene
// (it outlives scene changes, as the service does). Null if the prefab
// cannot be built.
template <class Panel>
Panel* StandInPanel(const char* prefab, const char* holderName) {
  if (Panel* panel = pm::EngineSingleton<Panel>::Get()) return panel;
  pm::Node* holder = pm::Engine::Get().persistentScene().CreateNode(holderName);
  pm::Node* root = pm::Resources::Instantiate(prefab, holder);
  return root ? root->GetComponent<Panel>() : nullptr;
}
