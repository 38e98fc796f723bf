/*
 * Script commands that play the boost, panel, cash and wheel features through walks, clicks and
 * typed input. Each handler first checks that the game is in a fitting state and returns the
 * reason as text if it is not; an empty string means the command has started. Work that spans
 * frames goes into the ticker handed back, which returns true while it has more to do. A spin
 * needs the wheel view open, so the wheel command has to come before it.
 */
#include "headless/MetaCommands.h"

#include <charconv>

#include "core/PopUpPanel.h"
#include "floor/Map.h"
#include "game/GameManager.h"
#include "headless/Runner.h"
#include "headless/Script.h"
#include "headless/UiCommands.h"
#include "meta/BoostOfferUI.h"
#include "meta/BoostPickups.h"
#include "meta/LuckWheel.h"
#include "meta/MoreTakeUI.h"
#include "meta/PayPalGiveMoneyTipsUI.h"
#include "meta/PayPalMainUI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/ui/InputField.h"

namespace panmire {
namespace {

GameManager* Controller(std::string& error) {
  GameManager* gm = GameManager::Get();
  if (!gm) error = "there is no game scene";
  return gm;
}

// Takes the first pick-up that fits in the order of Pickups(), not the nearest. `lying` gathers
// the kinds passed over, for the failure message; with "any" the first one fits, so that list
// stays empty.
std::string Pickup(const std::vector<std::string>& a, Runner& r, ScriptCommand::Ticker& ticker) {
  std::string error;
  GameManager* gm = Controller(error);
  if (!gm) return error;
  BoostPickups* slots = gm->boostPickups.get();
  const std::string kind = a.empty() ? "any" : a[0];
  std::string lying;
  if (slots)
    for (const auto& p : slots->Pickups()) {
      if (kind == "any" || kind == p.kind) {
        pm::Vector3 at = p.node->position();
        return WalkTo({at.x, at.z}, r, ticker);
      }
      lying += std::string(lying.empty() ? "" : ", ") + p.kind;
    }
  return "no " + (kind == "any" ? std::string("pick-up") : kind + " pick-up") + " lies on the floor" +
         (lying.empty() ? "" : " (there: " + lying + ")");
}

// The button of an open panel that `action` names; the last panel opened
// first (a confirmation sits over the panel it came from).
pm::Node* PanelButton(const GameManager& gm, const std::string& action) {
  auto open = gm.OpenPanels();
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    PopUpPanel* p = *it;
    pm::Node* b = nullptr;
    if (action == "close") b = p->closeBtn.get();
    if (auto* offer = dynamic_cast<BoostOfferUI*>(p)) {
      if (action == "free") b = offer->freeNode.get();
      if (action == "ad") b = offer->adNode.get();
    }
    if (auto* more = dynamic_cast<MoreTakeUI*>(p); more && action == "gems") b = more->rockBuyNode.get();
    if (auto* tips = dynamic_cast<PayPalGiveMoneyTipsUI*>(p); tips && action == "go") b = tips->goBtn.get();
    // A hidden button does not end the search: a panel opened earlier may still show one for the
    // same action, as with "close".
    if (b && b->activeInHierarchy()) return b;
  }
  return nullptr;
}

std::string Panel(const std::vector<std::string>& a, Runner& r, ScriptCommand::Ticker& ticker) {
  std::string error;
  GameManager* gm = Controller(error);
  if (!gm) return error;
  const std::string& action = a[0];
  if (action != "free" && action != "ad" && action != "gems" && action != "close" && action != "go")
    return "expects free, ad, gems, close or go, got \"" + action + "\"";
  if (pm::Node* b = PanelButton(*gm, action)) return ClickNode(*b, r, ticker);
  std::string names;
  for (const PopUpPanel* p : gm->OpenPanels()) names += std::string(names.empty() ? "" : ", ") + p->TypeName();
  return names.empty() ? "no panel is open" : "no open panel (" + names + ") shows a \"" + action + "\" button";
}

// Types into the cash panel's account field, and ends the edit.
std::string Type(const std::vector<std::string>& a, Runner& r, ScriptCommand::Ticker& ticker) {
  std::string error;
  GameManager* gm = Controller(error);
  if (!gm) return error;
  auto* cash = dynamic_cast<PayPalMainUI*>(gm->payPalMainUI.get());
  pm::InputField* field = cash && cash->isOpen() ? cash->input.get() : nullptr;
  if (!field) return "the cash panel is not open";
  if (field->readOnly) return "the account field is read-only (an account is in)";
  std::string text;
  for (const auto& w : a) text += (text.empty() ? "" : " ") + w;
  pm::Input* in = &r.engine().input();
  // Shared, so that copies of the ticker go on from the same step.
  auto step = std::make_shared<int>(0);
  ScriptCommand::Ticker press;
  if (auto e = ClickNode(*field->node(), r, press); !e.empty()) return e;
  // The press focuses the field; the text comes a frame after it, then Enter.
  ticker = [press, in, text, step]() mutable {
    // The tick on which the press ends also pushes the text, the next one pushes Enter and the
    // third returns false. `press` is asked again on each of these ticks, so this relies on it
    // staying false once it is done.
    if (press && press()) return true;
    switch ((*step)++) {
      case 0: in->PushText(text); return true;
      case 1: in->PushText("\n"); return true;
      default: return false;
    }
  };
  return "";
}

// With the wheel's spot at (3, 0, 5) and its forward (0, 0, 1), the first walk ends at x 3, z 3
// and the second at x 3, z 5.
constexpr float kApproach = 2.0f;

// `error` must be empty on entry, since its text decides the result: a leftover message would turn
// a usable wheel into null.
LuckWheel* MapWheel(GameManager& gm, std::string& error) {
  Map* m = gm.nowMap.get();
  auto* wheel = m ? dynamic_cast<LuckWheel*>(m->luckRotate.get()) : nullptr;
  if (!wheel)
    error = "this map has no lucky wheel";
  else if (!wheel->node()->activeInHierarchy())
    error = "the lucky wheel is off (the remote parameter ShowLuckRotate turns it on)";
  return error.empty() ? wheel : nullptr;
}

std::string Wheel(const std::vector<std::string>&, Runner& r, ScriptCommand::Ticker& ticker) {
  std::string error;
  GameManager* gm = Controller(error);
  LuckWheel* wheel = gm ? MapWheel(*gm, error) : nullptr;
  if (!wheel) return error;
  if (wheel->isShowing) return "the wheel view is open already";
  pm::Node* at = wheel->playerGo ? wheel->playerGo.get() : wheel->node();
  // First to a spot 2 units in front of the wheel (its stand is in the way
  // from behind and beside it), then onto it.
  const pm::Vector3 spot = at->position(), front = spot - at->forward() * kApproach;
  ScriptCommand::Ticker first, second;
  if (auto e = WalkTo({front.x, front.z}, r, first); !e.empty()) return e;
  auto leg = std::make_shared<int>(0);
  ticker = [&r, first, second, spot, leg]() mutable {
    if (*leg == 0) {
      if (first()) return true;
      *leg = 1;
      // The command has already returned by now, so an error can no longer be its result: it goes
      // to the runner, and false ends the ticker.
      if (auto e = WalkTo({spot.x, spot.z}, r, second); !e.empty()) {
        r.Fail(e);
        return false;
      }
    }
    // A second walk without a ticker counts as finished. Otherwise it gets its first tick in the
    // same call that ended the first walk.
    return second && second();
  };
  return "";
}

std::string Spin(const std::vector<std::string>& a, Runner& r, ScriptCommand::Ticker& ticker) {
  std::string error;
  GameManager* gm = Controller(error);
  LuckWheel* wheel = gm ? MapWheel(*gm, error) : nullptr;
  if (!wheel) return error;
  if (!wheel->isShowing) return "the wheel view is not open (walk onto the wheel first: wheel)";
  // Null stands for an unknown word as well as for a node that is not set, so the next check looks
  // at the word again to tell them apart.
  pm::Node* button = a[0] == "free"    ? gm->FreeLuckNode.get()
                     : a[0] == "coins" ? gm->CoinLuckNode.get()
                     : a[0] == "ad"    ? gm->ADLuckNode.get()
                                       : nullptr;
  if (!button && a[0] != "free" && a[0] != "coins" && a[0] != "ad")
    return "expects free, coins or ad, got \"" + a[0] + "\"";
  if (!button || !button->activeInHierarchy())
    return "the wheel shows no " + a[0] + " spin now" + (wheel->IsTurning() ? " (it is turning)" : "");
  if (a.size() > 1) {
    uint32_t seed = 0;
    // Parsing into an unsigned type accepts no sign, so "-1" is refused, as is 4294967296, one
    // past the top.
    auto res = std::from_chars(a[1].data(), a[1].data() + a[1].size(), seed);
    if (res.ec != std::errc() || res.ptr != a[1].data() + a[1].size())
      return "SEED must be a whole number 0 to 4294967295, got \"" + a[1] + "\"";
    // Seeded after the checks above, so a command they refuse leaves the random sequence as it
    // was, and before the click, so that the spin follows the seed.
    pm::Random::InitState(seed);
  }
  return ClickNode(*button, r, ticker);
}

}  // namespace

// The two leading numbers are the fewest and most arguments. Panel and Spin read a[0] without a
// check and so depend on their minimum of 1.
void RegisterMetaCommands() {
  ScriptCommands::Register(
      "pickup",
      {0, 1, Pickup, "pickup [KIND]",
       "walk the avatar into a boost pick-up (addCoin, doubleCoin, eatSpeed, dealSpeed, moreTake; any)", true});
  ScriptCommands::Register(
      "panel", {1, 1, Panel, "panel free|ad|gems|close|go", "press that button of the open panel (the newest first)"});
  ScriptCommands::Register("type",
                           {1, 16, Type, "type TEXT", "type TEXT into the cash panel's account field, then Enter"});
  ScriptCommands::Register("wheel",
                           {0, 0, Wheel, "wheel", "walk the avatar onto the lucky wheel (its view opens)", true});
  ScriptCommands::Register("spin", {1, 2, Spin, "spin free|coins|ad [SEED]",
                                    "press the wheel's spin button, the game's random numbers seeded with SEED first"});
}

}  // namespace panmire
