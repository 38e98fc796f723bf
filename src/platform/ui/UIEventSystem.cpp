/*
 * Turns queued pointer samples into handler calls on UI nodes and passes typed text to the focused
 * field. BeforeUpdate drives this: it lays out for a new screen size, runs each sample through
 * Process into Press, MoveTo or Release, then delivers the text. Raycast finds the hit node among
 * the registered graphics, using the sorted canvas list for rank. Each pointer slot keeps its
 * nodes as handles, and Refresh copies them into the event data as raw pointers, so it must run
 * again after handlers that may have destroyed a node.
 */
#include "platform/ui/UIEventSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

namespace pm {
namespace {

// Writes `out` only on success. PointerHandler is a separate base from Component, hence the
// dynamic_cast.
bool Takes(Component* c, uint32_t kind, PointerHandler*& out) {
  if (!c->isActiveAndEnabled() || c->destroyPending()) return false;
  auto* h = dynamic_cast<PointerHandler*>(c);
  if (!h || !(h->HandledPointerEvents() & kind)) return false;
  out = h;
  return true;
}

bool HasHandler(const Node* n, uint32_t kind) {
  PointerHandler* h;
  for (const auto& c : n->components())
    if (Takes(c.get(), kind, h)) return true;
  return false;
}

// The nearest node from `start` upwards with a handler of `kind`.
Node* FindHandler(Node* start, uint32_t kind) {
  for (Node* n = start; n; n = n->parent())
    if (HasHandler(n, kind)) return n;
  return nullptr;
}

// Sends one event to every handler of `kind` on `n`. Handlers may add
// components while this runs; indices stay valid and new ones are skipped.
template <class Call>
bool Execute(Node* n, uint32_t kind, PointerEventData& e, Call call) {
  if (!n || !n->activeInHierarchy()) return false;
  const auto& comps = n->components();
  size_t count = comps.size();
  bool any = false;
  for (size_t i = 0; i < count && i < comps.size(); ++i) {
    PointerHandler* h;
    if (!Takes(comps[i].get(), kind, h)) continue;
    any = true;
    call(*h, e);
  }
  return any;
}

// Returns the node that was picked, or null when none handles the kind; Press keeps the Enter node
// so that Release can send it the matching Exit.
template <class Call>
Node* ExecuteHierarchy(Node* start, uint32_t kind, PointerEventData& e, Call call) {
  Node* target = FindHandler(start, kind);
  if (target) Execute(target, kind, e, call);
  return target;
}

// Pre-order position of `n` among its canvas's nodes, as sibling indices
// from the top; returns the depth.
int DrawPath(const Node* n, const Node* top, std::array<int, 64>& out) {
  std::array<const Node*, 64> chain;
  int depth = 0;
  for (; n && n != top && depth < 64; n = n->parent()) chain[depth++] = n;
  // The walk ran from `n` upwards, so it is reversed here to put the outermost sibling index
  // first.
  for (int i = 0; i < depth; ++i) out[i] = chain[depth - 1 - i]->SiblingIndex();
  return depth;
}

// Whether `a` is drawn after (over) `b` on the same canvas.
bool DrawnAfter(const Node* a, const Node* b, const Node* canvasNode) {
  // Paths compare level by level: {0, 2} is over {0, 1, 5} because 2 > 1 at the second level.
  std::array<int, 64> pa, pb;
  int da = DrawPath(a, canvasNode, pa), db = DrawPath(b, canvasNode, pb);
  for (int i = 0; i < da && i < db; ++i)
    if (pa[i] != pb[i]) return pa[i] > pb[i];
  return da > db;  // a descendant is drawn after its ancestor
}
bool IsSelfOrAncestor(const Node* maybeAncestor, const Node* n) {
  for (; n; n = n->parent())
    if (n == maybeAncestor) return true;
  return false;
}

}  // namespace

// Adding a canvas twice has no effect. upper_bound places it after those with an equal
// sortingOrder, so among equals the later one ranks higher in Raycast.
void UIEventSystem::AddCanvas(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) != canvases_.end()) return;
  auto at = std::upper_bound(canvases_.begin(), canvases_.end(), c,
                             [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  canvases_.insert(at, c);
}

void UIEventSystem::RemoveCanvas(Canvas* c) { std::erase(canvases_, c); }

// The lowest-sorted canvas of the active scene, else the first canvas of any scene, else null.
Canvas* UIEventSystem::MainCanvas() const {
  Engine* e = Engine::Current();
  Scene* active = e ? &e->activeScene() : nullptr;
  for (Canvas* c : canvases_)
    if (c->node()->scene() == active) return c;
  return canvases_.empty() ? nullptr : canvases_.front();
}

void UIEventSystem::AddGraphic(Graphic* g) {
  if (g->registryIndex_ >= 0) return;
  g->registryIndex_ = static_cast<int>(graphics_.size());
  graphics_.push_back(g);
}

// Fills the gap with the last entry instead of shifting the rest; the list's order carries no
// meaning, as Raycast ranks graphics by canvas and draw order.
void UIEventSystem::RemoveGraphic(Graphic* g) {
  int i = g->registryIndex_;
  if (i < 0 || i >= static_cast<int>(graphics_.size()) || graphics_[i] != g) return;
  graphics_[i] = graphics_.back();
  graphics_[i]->registryIndex_ = i;
  graphics_.pop_back();
  // Must come last: when `g` is the final entry, the swap above has just written `i` back into it.
  g->registryIndex_ = -1;
}

int UIEventSystem::CanvasRank(const Canvas* c) const {
  for (size_t i = 0; i < canvases_.size(); ++i)
    if (canvases_[i] == c) return static_cast<int>(i);
  return -1;
}

// Scans all graphics and keeps the topmost match so far: a higher canvas rank wins, and within one
// canvas the node drawn later wins.
Node* UIEventSystem::Raycast(Vector2 screen) const {
  const Graphic* best = nullptr;
  int bestRank = -1;
  for (const Graphic* g : graphics_) {
    if (!g->raycastTarget || g->destroyPending()) continue;
    const Node* n = g->node();
    if (!n->activeInHierarchy()) continue;
    RectTransform* rt = g->rectTransform();
    Canvas* c = rt ? rt->canvas() : nullptr;
    if (!c) continue;
    int rank = CanvasRank(c);
    // A rank of -1 means the canvas is not registered. Graphics that cannot win on rank are
    // dropped before the geometry and group tests.
    if (rank < 0 || rank < bestRank) continue;
    if (!rt->ContainsCanvasPoint(c->ScreenToCanvas(screen)) || !CanvasGroup::CanReceiveRaycasts(n)) continue;
    if (best && rank == bestRank && (n == best->node() || !DrawnAfter(n, best->node(), c->node()))) continue;
    best = g;
    bestRank = rank;
  }
  return best ? best->node() : nullptr;
}

// Only stores the handle; ending the previous edit is up to Press or the field itself.
void UIEventSystem::SetFocus(InputField* f) { focused_ = Handle<InputField>::From(f); }

const PointerEventData* UIEventSystem::PressedPointer(int id) const {
  for (const Pointer& p : pointers_)
    if (p.down && p.id == id) return &p.data;
  return nullptr;
}

// Looks for a slot already pressed with this id and, if `create` is set, falls back to a free one.
// Only the id is set here; Press marks the slot as down.
UIEventSystem::Pointer* UIEventSystem::Slot(int id, bool create) {
  for (Pointer& p : pointers_)
    if (p.down && p.id == id) return &p;
  if (!create) return nullptr;
  for (Pointer& p : pointers_)
    if (!p.down) {
      p.id = id;
      return &p;
    }
  return nullptr;  // more fingers than we track: ignored
}

void UIEventSystem::Refresh(Pointer& p) const {
  // Nodes may have been destroyed since the last event of this pointer.
  p.data.pointerId = p.id;
  p.data.pointerCurrentRaycast = p.current.get();
  p.data.rawPointerPress = p.rawPress.get();
  p.data.pointerPress = p.press.get();
  p.data.pointerDrag = p.drag.get();
}

void UIEventSystem::Press(Pointer& p, Vector2 pos) {
  p.down = true;
  PointerEventData& e = p.data;
  e = PointerEventData{};
  e.position = e.pressPosition = pos;
  e.eligibleForClick = true;
  Node* hit = Raycast(pos);
  p.current = p.rawPress = Handle<Node>::From(hit);
  p.press = p.drag = p.entered = nullptr;
  Refresh(p);

  // A press on empty space gives a null `hit`, which counts as outside and ends the edit; a press
  // on a child of the field does not.
  if (InputField* f = focused_.get(); f && !IsSelfOrAncestor(f->node(), hit)) f->DeactivateInputField();

  Node* entered =
      ExecuteHierarchy(hit, PointerEvents::Enter, e, [](PointerHandler& h, auto& d) { h.OnPointerEnter(d); });
  p.entered = Handle<Node>::From(entered);
  Refresh(p);
  Node* press = ExecuteHierarchy(hit, PointerEvents::Down, e, [](PointerHandler& h, auto& d) { h.OnPointerDown(d); });
  // Without a Down handler the nearest Click handler becomes the press node. InputField, which
  // handles only Click, gets its click this way.
  if (!press) press = FindHandler(hit, PointerEvents::Click);
  p.press = Handle<Node>::From(press);
  // The drag target is fixed at the press, but gets BeginDrag only once MoveTo sees the threshold
  // reached.
  p.drag = Handle<Node>::From(FindHandler(hit, PointerEvents::AnyDrag));
  Refresh(p);
}

void UIEventSystem::MoveTo(Pointer& p, Vector2 pos) {
  PointerEventData& e = p.data;
  Vector2 delta = pos - e.position;
  if (delta == Vector2(0.0f)) return;
  Input& in = Engine::Get().input();
  Refresh(p);
  Node* drag = p.drag.get();
  // Measured from the press point, so small steps add up: with a threshold of 10, two moves of 6
  // in one direction start a drag on the second.
  if (!e.dragging && drag && Vec::Distance(pos, e.pressPosition) >= dragThreshold) {
    // BeginDrag sees the press position in both the event and Input, so a handler picks up what
    // was under the press, not where the pointer has got to since.
    e.position = e.pressPosition;
    e.delta = Vector2(0.0f);
    in.SetMousePosition(e.pressPosition);
    e.dragging = true;
    e.eligibleForClick = false;
    Execute(drag, PointerEvents::BeginDrag, e, [](PointerHandler& h, auto& d) { h.OnBeginDrag(d); });
    in.SetMousePosition(pos);
    Refresh(p);
    // When another node takes the drag, the pressed node gets its Up now and is forgotten, so
    // Release sends it no second Up.
    if (Node* press = p.press.get(); press && press != p.drag.get()) {
      Execute(press, PointerEvents::Up, e, [](PointerHandler& h, auto& d) { h.OnPointerUp(d); });
      p.press = nullptr;
      Refresh(p);
    }
  }
  e.position = pos;
  // Covers this step only: after two moves of 6 the first Drag has a delta of 6, though the
  // pointer is 12 from pressPosition.
  e.delta = delta;
  if (e.dragging) Execute(p.drag.get(), PointerEvents::Drag, e, [](PointerHandler& h, auto& d) { h.OnDrag(d); });
}

void UIEventSystem::Release(Pointer& p, Vector2 pos) {
  // The last movement is applied first, so it can still start or continue a drag and thereby
  // cancel the click.
  MoveTo(p, pos);
  PointerEventData& e = p.data;
  e.delta = Vector2(0.0f);
  Node* hit = Raycast(pos);
  p.current = Handle<Node>::From(hit);
  Refresh(p);
  Node* press = p.press.get();
  Execute(press, PointerEvents::Up, e, [](PointerHandler& h, auto& d) { h.OnPointerUp(d); });
  Refresh(p);
  // Both ends resolve to their nearest Click handler, so pressing one child of a button and
  // releasing over another still clicks the button.
  if (press && e.eligibleForClick && FindHandler(hit, PointerEvents::Click) == press)
    Execute(press, PointerEvents::Click, e, [](PointerHandler& h, auto& d) { h.OnPointerClick(d); });
  Refresh(p);
  if (e.dragging) Execute(p.drag.get(), PointerEvents::EndDrag, e, [](PointerHandler& h, auto& d) { h.OnEndDrag(d); });
  Refresh(p);
  Execute(p.entered.get(), PointerEvents::Exit, e, [](PointerHandler& h, auto& d) { h.OnPointerExit(d); });
  e.dragging = false;
  e.eligibleForClick = false;
  // The slot stays down until the handlers have run, so PressedPointer still finds it from inside
  // them.
  p.down = false;
  p.current = p.rawPress = p.press = p.drag = p.entered = nullptr;
  Refresh(p);
}

void UIEventSystem::Process(const PointerSample& s) {
  Engine::Get().input().SetMousePosition(s.position);
  switch (s.phase) {
    case PointerPhase::Down: {
      // A second down without an up (a lost release): finish the first press.
      if (Pointer* old = Slot(s.id, false)) Release(*old, old->data.position);
      if (Pointer* p = Slot(s.id, true)) Press(*p, s.position);
      break;
    }
    case PointerPhase::Move:
      // Moves and ups without a pressed slot are ignored, so there is no hovering: Enter and Exit
      // come with press and release.
      if (Pointer* p = Slot(s.id, false)) MoveTo(*p, s.position);
      break;
    case PointerPhase::Up:
      if (Pointer* p = Slot(s.id, false)) Release(*p, s.position);
      break;
  }
  Engine::Get().input().SetMousePosition(s.position);
}

// A RectTransform moves its node only when read or told to, so a new screen size has to be pushed
// to the rects under every registered canvas.
void UIEventSystem::RelayoutIfScreenChanged() {
  const Input& in = Engine::Get().input();
  if (in.screenWidth() == screenW_ && in.screenHeight() == screenH_) return;
  screenW_ = in.screenWidth();
  screenH_ = in.screenHeight();
  std::vector<RectTransform*> rects;
  for (Canvas* c : canvases_) c->node()->GetComponentsInChildren<RectTransform>(rects, true);
  for (RectTransform* rt : rects) rt->ApplyLayout();  // parents come before children
}

void UIEventSystem::BeforeUpdate() {
  RelayoutIfScreenChanged();
  Input& in = Engine::Get().input();
  // Swapping empties the queue before handlers run, so samples they add wait for the next call and
  // do not disturb the loop.
  work_.swap(in.pendingPointer());
  for (const PointerSample& s : work_) Process(s);
  work_.clear();
  std::string& text = in.pendingText();
  if (!text.empty()) {
    // Text follows the pointer samples, so a click and typing queued together reach the newly
    // focused field.
    if (InputField* f = focused_.get(); f && f->isActiveAndEnabled()) f->Type(text);
    // Cleared even when no field took it, so old typing does not turn up in a field focused later.
    text.clear();
  }
}

}  // namespace pm
