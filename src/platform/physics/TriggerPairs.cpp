#include "platform/physics/TriggerPairs.h"

#include <algorithm>

#include "platform/engine/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace pm {
namespace {

using Callback = void (Component::*)(Collider*);

bool Receives(const Component* c) {
  return c->isActiveAndEnabled() && !c->destroyPending() && !c->node()->destroyPending();
}

void Send(Node* to, Callback fn, Collider* other) {
  if (!to || !to->activeInHierarchy() || to->destroyPending()) return;
  // By index: a handler may add components.
  for (size_t i = 0; i < to->components().size(); ++i) {
    Component* c = to->components()[i].get();
    if (Receives(c)) (c->*fn)(other);
    if (!to->activeInHierarchy()) return;
  }
}

Node* BodyNode(const TriggerPair& p) { return p.bodyShape ? p.bodyShape->node() : nullptr; }

}  // namespace

bool TriggerPair::Live() const {
  if (!volume || !bodyShape) return false;
  if (!volume->registered() || volume->enableEpoch() != volumeEpoch) return false;
  if (!bodyShape->registered()) return false;
  if (rigidbody) return rigidbody->registered() && rigidbody->enableEpoch() == bodyEpoch;
  return bodyShape->enableEpoch() == bodyEpoch;
}

void TriggerPairs::Commit() {
  exits_.clear();
  enters_.clear();
  stays_.clear();
  size_t i = 0, j = 0;
  while (i < current_.size() || j < next_.size()) {
    if (j == next_.size() || (i < current_.size() && current_[i] < next_[j])) {
      exits_.push_back(current_[i++]);
    } else if (i == current_.size() || next_[j] < current_[i]) {
      enters_.push_back(next_[j++]);
    } else {
      if (current_[i].SameEpochs(next_[j])) {
        stays_.push_back(next_[j]);
      } else {
        exits_.push_back(current_[i]);
        enters_.push_back(next_[j]);
      }
      ++i;
      ++j;
    }
  }
  current_.swap(next_);
  next_.clear();
  Dispatch();
}

void TriggerPairs::Dispatch() {
  // Handlers may switch colliders off; later notifications check again.
  for (size_t k = 0; k < exits_.size(); ++k) {
    const TriggerPair p = exits_[k];
    if (!p.volume) continue;  // forgotten meanwhile
    Send(BodyNode(p), &Component::OnTriggerExit, p.volume);
    Send(p.volume->node(), &Component::OnTriggerExit, p.bodyShape);
  }
  for (auto* list : {&enters_, &stays_}) {
    Callback fn = list == &enters_ ? &Component::OnTriggerEnter : &Component::OnTriggerStay;
    for (size_t k = 0; k < list->size(); ++k) {
      const TriggerPair p = (*list)[k];
      if (!p.Live()) continue;
      Send(BodyNode(p), fn, p.volume);
      if (p.Live()) Send(p.volume->node(), fn, p.bodyShape);
    }
  }
  exits_.clear();
  enters_.clear();
  stays_.clear();
}

void TriggerPairs::Forget(const void* who) {
  for (auto* list : {&exits_, &enters_, &stays_})
    for (auto& p : *list)
      if (p.Involves(who)) p.volume = nullptr;
  for (size_t k = 0; k < current_.size();) {
    TriggerPair p = current_[k];
    if (!p.Involves(who)) {
      ++k;
      continue;
    }
    current_.erase(current_.begin() + static_cast<long>(k));
    Node* survivor = who == p.volume ? BodyNode(p) : p.volume->node();
    if (survivor->scene() == unloading_) continue;
    Send(survivor, &Component::OnTriggerExit, who == p.volume ? p.volume : p.bodyShape);
  }
}

}  // namespace pm
