/*
 * Shows the cash balance, takes a payout account once and runs a looping ticker while open. ShowUI
 * fills the panel from the user's record and builds the ticker's tween, which HideUI kills.
 * OnEndEditCall stores the account in the same record, and from then on the field is read-only at
 * each opening.
 */
#include "meta/PayPalMainUI.h"

#include "core/GameSet.h"
#include "core/NodeDisplay.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"
#include "platform/services/Localization.h"
#include "platform/services/Services.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITweens.h"

namespace {
template <class T>
const T* Pick(const std::vector<T>& list) {
  // Null for an empty list; NextTicker then leaves that part of the line as it was.
  return list.empty() ? nullptr : &list[static_cast<size_t>(pm::Random::Range(0, static_cast<int>(list.size())))];
}

// Spaces and control characters off both ends; nothing else is changed.
std::string Trimmed(const std::string& s) {
  // a and b close in on the text: " ab " ends with a = 1 and b = 3, giving "ab", and a blank entry
  // gives an empty string. The unsigned cast keeps bytes from 128 up, as in UTF-8 letters, from
  // counting as negative and being cut.
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return s.substr(a, b - a);
}
}  // namespace

void PayPalMainUI::Awake() {
  PopUpPanel::Awake();
  if (pm::InputField* f = input.get()) {
    f->characterLimit = kAccountLimit;
    f->onEndEdit.Add([me = pm::Handle<PayPalMainUI>::From(this)](const std::string& text) {
      if (PayPalMainUI* p = me.get()) p->OnEndEditCall(text);
    });
  }
}

void PayPalMainUI::ShowUI() {
  const UserData& u = GameSet::Instance().userData;
  if (pm::InputField* f = input.get()) {
    f->SetText(u.PayPayNum);
    f->readOnly = !u.PayPayNum.empty();
  }
  NodeDisplay::SetText(moneyLab.get(), "$" + std::to_string(u.Money));
  PopUpPanel::ShowUI();
  NextTicker();
  if (pm::CanvasGroup* g = item.get()) g->alpha = 1;
  ani.Kill();
  pm::CanvasGroup* g = item.get();
  if (!g) return;
  auto me = pm::Handle<PayPalMainUI>::From(this);
  // One round fades out for 0.5 s, changes the entry while it is invisible, fades in for 0.5 s and
  // holds for 1 s, so a new entry comes every 2 s.
  ani = pm::DOTween::Sequence(g->node());
  ani.Append(pm::DOFade(g, 0, kTickerFade));
  ani.AppendCallback([me] {
    if (PayPalMainUI* p = me.get()) p->NextTicker();
  });
  ani.Append(pm::DOFade(g, 1, kTickerFade));
  ani.AppendInterval(kTickerHold);
  ani.SetLoops(-1);
}

void PayPalMainUI::HideUI() {
  // Nobody sees the ticker while the panel is closed; it starts again with the panel.
  ani.Kill();
  PopUpPanel::HideUI();
}

void PayPalMainUI::NextTicker() {
  if (const std::string* sprite = Pick(allHead); sprite && head)
    if (head->sprite != *sprite) head->sprite = *sprite;
  if (const std::string* term = Pick(allCountNum)) {
    auto* loc = pm::Services::Get().localization.get();
    NodeDisplay::SetText(countNum.get(), loc ? loc->Get(*term) : *term);
  }
}

void PayPalMainUI::OnEndEditCall(const std::string& msg) {
  GameSet& g = GameSet::Instance();
  std::string account = Trimmed(msg);
  // An account already stored is never overwritten here, even if the field reports another edit.
  if (account.empty() || !g.userData.PayPayNum.empty()) return;
  g.userData.PayPayNum = account;
  g.SaveUserData();
  if (pm::InputField* f = input.get()) {
    f->SetText(account);
    f->readOnly = true;
  }
  if (PopUpPanel* tips = countTips.get()) tips->ShowUI();
}

void PayPalMainUI::Deserialize(pm::PrefabReader& r) {
  PopUpPanel::Deserialize(r);
  r.Ref("input", input);
  r.Ref("moneyLab", moneyLab);
  r.Ref("item", item);
  r.Ref("head", head);
  r.Ref("countNum", countNum);
  r.Get("allHead", allHead);
  r.Get("allCountNum", allCountNum);
  r.Ref("countTips", countTips);
}
