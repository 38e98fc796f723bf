#include "platform/physics/TriggerPairs.h"

#include <algorithm>

#include "platform/engine/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace pm {
namespace {

using Callback = void (Component::*)(Collider*);

bool Hears(const Node* n) { return n->activeInHierarchy() && !n->destroyPending(); }

// Stays go out every step: only to the types that override them.
template <Callback fn>
constexpr bool kIsStay = false;
template <>
constexpr bool kIsStay<&Component::OnTriggerStay> = true;

// The callback is a template argument: a direct virtual call per component.
template <Callback fn>
void Send(Node* to, Collider* other) {
  if (!to || !Hears(to)) return;
  // By index: a handler may add components. On a node that hears, a
  // component finished by destruction is always marked pending first.
  const auto& list = to->components();
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i].get();
    if (kIsStay<fn> && !c->hearsTriggerStay()) continue;
    if (c->enabled() && !c->destroyPending()) (c->*fn)(other);
    if (!Hears(to)) return;
  }
}

Node* BodyNode(const TriggerPair& p) { return p.bodyShape ? p.bodyShape->node() : nullptr; }

// Both sides of every listed pair still live, body first.
template <Callback fn>
void SendToLive(const std::vector<TriggerPair>& pairs, const std::vector<uint32_t>& which) {
  for (size_t k = 0; k < which.size(); ++k) {
    const TriggerPair& p = pairs[which[k]];
    if (!p.Live()) continue;
    // Most staying pairs have a side where nobody hears stays (a pad's volume).
    if (!kIsStay<fn> || p.bodyShape->NodeHearsStay()) Send<fn>(BodyNode(p), p.volume);
    if (p.Live() && (!kIsStay<fn> || p.volume->NodeHearsStay())) Send<fn>(p.volume->node(), p.bodyShape);
  }
}

}  // namespace

TriggerPairs::TriggerPairs() {
  // Room for a busy floor up front, so the steady state allocates nothing.
  for (auto* list : {&current_, &next_, &exits_}) list->reserve(128);
  enters_.reserve(128);
  stays_.reserve(128);
}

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
  // Enters and stays are indices into the new list, which becomes current_.
  size_t i = 0, j = 0;
  while (i < current_.size() || j < next_.size()) {
    if (j == next_.size() || (i < current_.size() && current_[i] < next_[j])) {
      exits_.push_back(current_[i++]);
    } else if (i == current_.size() || next_[j] < current_[i]) {
      enters_.push_back(static_cast<uint32_t>(j++));
    } else {
      if (current_[i].SameEpochs(next_[j])) {
        stays_.push_back(static_cast<uint32_t>(j));
      } else {
        exits_.push_back(current_[i]);
        enters_.push_back(static_cast<uint32_t>(j));
      }
      ++i;
      ++j;
    }
  }
  current_.swap(next_);
  next_.clear();
  dispatching_ = true;
  Dispatch();
  dispatching_ = false;
  // Pairs forgotten meanwhile were only marked, to keep the indices right.
  std::erase_if(current_, [](const TriggerPair& p) { return !p.volume; });
}

void TriggerPairs::Dispatch() {
  // Handlers may switch colliders off; later notifications check again.
  // By reference: Forget may clear a pair's volume meanwhile, and must be seen.
  for (size_t k = 0; k < exits_.size(); ++k) {
    const TriggerPair& p = exits_[k];
    if (!p.volume) continue;  // forgotten meanwhile
    Send<&Component::OnTriggerExit>(BodyNode(p), p.volume);
    if (p.volume) Send<&Component::OnTriggerExit>(p.volume->node(), p.bodyShape);
  }
  SendToLive<&Component::OnTriggerEnter>(current_, enters_);
  SendToLive<&Component::OnTriggerStay>(current_, stays_);
  exits_.clear();
  enters_.clear();
  stays_.clear();
}

void TriggerPairs::Forget(const void* who) {
  for (auto& p : exits_)
    if (p.Involves(who)) p.volume = nullptr;
  for (size_t k = 0; k < current_.size();) {
    TriggerPair p = current_[k];
    if (!p.volume || !p.Involves(who)) {
      ++k;
      continue;
    }
    // A volume of null marks a forgotten pair (Dispatch holds indices).
    if (dispatching_)
      current_[k++].volume = nullptr;
    else
      current_.erase(current_.begin() + static_cast<long>(k));
    Node* survivor = who == p.volume ? BodyNode(p) : p.volume->node();
    if (survivor->scene() == unloading_) continue;
    Send<&Component::OnTriggerExit>(survivor, who == p.volume ? p.volume : p.bodyShape);
  }
}

}  // namespace pm
