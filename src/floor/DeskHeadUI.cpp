/*
 * Shows a desk's open order lines in a bubble kept at the desk. SetState ties it to its desk; the
 * desk then calls SetUIState when an order is placed or a dish is struck off, which fills one
 * entry per line and lays them out. FixedUpdate shows or hides the bubble by whether the desk
 * still wants anything, and Update moves a visible bubble to the desk's UINode every frame.
 */
#include "floor/DeskHeadUI.h"

#include <string>

#include "core/GameSet.h"
#include "core/NodeDisplay.h"
#include "core/TipsUI.h"
#include "floor/Desk.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void DeskHeadUI::Deserialize(pm::PrefabReader& r) {
  r.NodeRef("AllUINode", AllUINode);
  r.NodeRef("ItemNode", ItemNode);
  r.Get("Item", Item.path);
  if (!Item.empty() && !pm::Resources::Exists(Item.path))
    r.Error("entry template \"" + Item.path + "\" does not exist");
}

void DeskHeadUI::Awake() {
  rect_ = pm::Handle<pm::RectTransform>::From(node()->GetComponent<pm::RectTransform>());
  if (AllUINode) bubbleRect_ = pm::Handle<pm::RectTransform>::From(AllUINode->GetComponent<pm::RectTransform>());
}

void DeskHeadUI::SetState(Desk* desk) { father = pm::Handle<Desk>::From(desk); }

bool DeskHeadUI::Wanted() const {
  const Desk* d = father.get();
  return d && !d->Wanted().empty();
}

// Entries are made on demand and kept for reuse, so the pool grows to the longest order shown.
// Null means that no entry could be made, for instance without an ItemNode.
DeskHeadUI::Entry* DeskHeadUI::EntryAt(size_t i) {
  while (entries_.size() <= i) {
    pm::Node* made = ItemNode ? Item.Instantiate(ItemNode.get()) : nullptr;
    if (!made) return nullptr;
    Entry e{made->handle(), {}, {}};
    pm::Node* head = made->Find("head");
    pm::Node* num = made->Find("num");
    if (head) e.head = pm::Handle<pm::Image>::From(head->GetComponent<pm::Image>());
    if (num) e.num = pm::Handle<pm::Text>::From(num->GetComponent<pm::Text>());
    if (!e.head || !e.num)
      pm::Log::Error("DeskHeadUI: the entry template \"", Item.path, "\" lacks a \"head\" image or a \"num\" text");
    entries_.push_back(std::move(e));
  }
  return &entries_[i];
}

void DeskHeadUI::SetUIState() {
  if (!father) return;
  const Desk& d = *father;
  size_t shown = 0;
  GameSet& g = GameSet::Instance();
  for (const OrderData& line : d.Wanted()) {
    Entry* e = EntryAt(shown);
    if (!e) break;
    ++shown;
    NodeDisplay::Show(e->node.get(), true);
    const AllGoods* goods = g.matter ? g.matter->CheckGood(line.kind) : nullptr;
    if (pm::Image* icon = e->head.get(); icon && goods && icon->sprite != goods->headIma.name)
      icon->sprite = goods->headIma.name;
    NodeDisplay::SetText(e->num.get(), std::to_string(line.num));
  }
  // Entries left over from a longer order are hidden, not destroyed, and come back when an order
  // needs them.
  for (size_t i = shown; i < entries_.size(); ++i) NodeDisplay::Show(entries_[i].node.get(), false);
  Layout(shown);
}

// The entries side by side, centred, and the bubble sized around them.
void DeskHeadUI::Layout(size_t shown) {
  // The bubble keeps its last size for an empty order; FixedUpdate hides it then.
  if (shown == 0) return;
  auto* first = entries_[0].node ? entries_[0].node->GetComponent<pm::RectTransform>() : nullptr;
  float width = first ? first->sizeDelta.x : 0;
  float step = width + kEntryGap;
  // Offsets are centred on 0: two entries sit at -0.5 and 0.5 steps, three at -1, 0 and 1.
  for (size_t i = 0; i < shown; ++i)
    if (auto* rt = entries_[i].node ? entries_[i].node->GetComponent<pm::RectTransform>() : nullptr)
      rt->SetAnchoredPosition({(static_cast<float>(i) - static_cast<float>(shown - 1) * 0.5f) * step, 0});
  // Each step includes a gap, so the one after the last entry is taken off before the padding is
  // added for both sides.
  if (auto* bubble = AllUINode ? AllUINode->GetComponent<pm::RectTransform>() : nullptr)
    bubble->sizeDelta.x = static_cast<float>(shown) * step - kEntryGap + 2 * kPadding;
}

void DeskHeadUI::FixedUpdate() { NodeDisplay::Show(AllUINode.get(), Wanted()); }

void DeskHeadUI::Update() {
  pm::Node* bubble = AllUINode.get();
  const Desk* d = father.get();
  if (!bubble || !bubble->activeSelf() || !d || !d->UINode) return;
  auto* root = rect_.get();
  auto* shape = bubbleRect_.get();
  if (!root || !shape) return;
  TipsUI::PlaceAt(*root, d->UINode->position(), TipsUI::Footprint(*root, *shape), LabelLayout::Kind::Bubble,
                  &placedAt_);
}
