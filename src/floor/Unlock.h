#pragma once
// Unlock: a pad on the floor that opens one station of the map — a machine,
// a desk, the worker or the waiter — once its price has been paid into it,
// one coin per pay step. What is paid goes into the progress record with
// every coin (the autosave writes it); after each coin the map's unlock display decides
// what is shown (it hides the pad and raises the station at the price).
// The pad's trigger volume (tag "Unlock") is on the same object.
// Needs: GameSet (record, asset), the scene controller's door (map, label layer), Map.
#include "core/GameEnums.h"
#include "core/PayPad.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class Node;
class SpriteRenderer;
class TextMesh;
}  // namespace pm
class TipsUI;

class Unlock : public pm::Component, public PayPad {
 public:
  static constexpr float kHiddenHeight = -100.0f;

  // --- scene data
  UnlockKind kind = UnlockKind::Desk;
  int index = 0;                 // which machine (0-2) or desk (0-7); unused for staff
  pm::Handle<pm::Node> TipNode;  // anchor of the label, target of the coins paid in
  pm::Handle<pm::Node> allUI;    // the marker, grown while the avatar stands on it
  pm::Handle<pm::TextMesh> payNumLab;
  // A machine pad's sign: the dish the machine will cook (hidden on other pads).
  pm::Handle<pm::SpriteRenderer> goodIma;

  // --- run time
  pm::Handle<TipsUI> tipsUINode;
  bool canShowTipsUI = true;  // in place, not sunk with the other pads (what the dump and the bot read)

  // Worker and waiter pads: raised into place or sunk out of sight with the
  // other pads (local height 0.1 or -100), label included.
  void SetUpUIState(bool isShow);
  void PayStart() override;
  void PayEnd() override;
  // One coin into the pad when the player has one and the price is not yet
  // reached; then the map's unlock display runs.
  void Pay1() override;
  // The configured price and what has been paid, on the current map; -1
  // (logged) when the pad names no entry.
  int Price() const;
  int Paid() const;
  int Left() const override;
  // Shown and in place (not sunk with the other pads).
  bool TakesCoins() const override;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  int MapIndex() const;
  void ShowDish();
};
