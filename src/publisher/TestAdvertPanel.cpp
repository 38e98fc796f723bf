/*
 * Shows the test network's current advert and passes the close button back to it. Attach gives the
 * panel its network and hooks onChange to Refresh, which fills or hides the panel, while Update
 * counts down in between. The panel keeps a plain pointer to the network, so the network must
 * outlive it.
 */
#include "publisher/TestAdvertPanel.h"

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineSingleton.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/services/StandInAdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "publisher/StandInPanel.h"

namespace {
// Writes only when the text differs, so a repeated Refresh leaves an unchanged label untouched.
void Say(const pm::Handle<pm::Text>& label, const std::string& text) {
  if (pm::Text* t = label.get(); t && t->text != text) t->text = text;
}
}  // namespace

void TestAdvertPanel::Attach(pm::StandInAdNetwork& network) {
  TestAdvertPanel* panel = StandInPanel<TestAdvertPanel>(kPrefab, "TestAdvertHolder");
  if (!panel) {
    pm::Log::Error("TestAdvertPanel: \"", kPrefab, "\" cannot be built; test adverts play unseen");
    return;
  }
  panel->network_ = &network;
  network.onChange = [me = pm::Handle<TestAdvertPanel>::From(panel)] {
    if (TestAdvertPanel* p = me.get()) p->Refresh();
  };
  // The first Refresh is made by hand, because an advert may already be on screen when the panel
  // attaches.
  panel->Refresh();
}

void TestAdvertPanel::Awake() {
  if (!pm::EngineSingleton<TestAdvertPanel>::Get()) pm::EngineSingleton<TestAdvertPanel>::Set(this);
  if (pm::Button* b = closeBtn.get())
    b->onClick.Add([me = pm::Handle<TestAdvertPanel>::From(this)] {
      if (TestAdvertPanel* p = me.get(); p && p->network_) p->network_->Close();
    });
}

void TestAdvertPanel::Refresh() {
  const pm::StandInAdNetwork::Advert* ad = network_ ? network_->onScreen() : nullptr;
  if (pm::Node* s = screen.get(); s && s->activeSelf() != (ad != nullptr)) s->SetActive(ad != nullptr);
  if (!ad) return;
  bool rewarded = ad->kind == pm::AdKind::Rewarded;
  Say(kindLab, rewarded ? "Rewarded advert" : "Interstitial advert");
  Say(placementLab, "for " + ad->placement);
  if (ad->watched) {
    Say(countdownLab, "\u2713");
    Say(statusLab, "Reward granted");
    Say(closeLab, "Close");
  } else {
    Say(statusLab, rewarded ? "Watch to the end for the reward" : "The game goes on when it ends");
    Say(closeLab, rewarded ? "Skip" : "Close");
  }
  // No real second equals -1, so Update writes the number even if it matches the last advert's
  // final one; the label may by now show the tick.
  secondsShown_ = -1;
  Update();
}

void TestAdvertPanel::Update() {
  const pm::StandInAdNetwork::Advert* ad = network_ ? network_->onScreen() : nullptr;
  if (!ad || ad->watched) return;
  // Rounded up: 4.2 seconds left shows 5, and 0 appears only when no time is left. The label is
  // rewritten only when this whole number changes.
  int seconds = static_cast<int>(std::ceil(network_->SecondsLeft()));
  if (seconds == secondsShown_) return;
  secondsShown_ = seconds;
  Say(countdownLab, std::to_string(seconds));
}

void TestAdvertPanel::Deserialize(pm::PrefabReader& r) {
  r.NodeRef("screen", screen);
  r.Ref("kindLab", kindLab);
  r.Ref("placementLab", placementLab);
  r.Ref("countdownLab", countdownLab);
  r.Ref("statusLab", statusLab);
  r.Ref("closeLab", closeLab);
  r.Ref("closeBtn", closeBtn);
}
