// The scene controller's part of the lucky wheel: the wheel view's HUD, its
// spin buttons and the luck bar. The wheel itself is the map's.
#include <cstdio>

#include "core/AudioManager.h"
#include "core/GameSet.h"
#include "core/GameTerms.h"
#include "core/NodeDisplay.h"
#include "floor/LuckRotate.h"
#include "floor/Map.h"
#include "game/GameManager.h"
#include "game/HudMenu.h"
#include "platform/engine/Node.h"
#include "platform/engine/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
constexpr float kBarTime = 0.5f;
}  // namespace

// Null while there is no map or the map has no wheel; the button handlers check for it before they
// use the wheel.
LuckRotate* GameManager::Wheel() const {
  Map* m = nowMap.get();
  return m ? m->luckRotate.get() : nullptr;
}

void GameManager::FreeLuckBtnClick() {
  AudioManager::Play(&Matter::BtnAudio);
  GameSet& g = GameSet::Instance();
  LuckRotate* wheel = Wheel();
  if (!wheel || g.userData.luckData.FreeNum <= 0) return;
  // StartRotate may refuse, so the free spin is deducted and saved only once it returns true.
  if (wheel->StartRotate()) {
    --g.userData.luckData.FreeNum;
    g.SaveUserData();
  }
  // Refreshed after the deduction: when FreeNum goes from 1 to 0, the free button gives way to the
  // advert and coin buttons.
  SetLuckUIState();
}

void GameManager::CoinLuckBtnClick() {
  AudioManager::Play(&Matter::BtnAudio);
  GameSet& g = GameSet::Instance();
  LuckRotate* wheel = Wheel();
  if (!wheel) return;
  // The price is checked before the wheel is started and paid after it, so a player short of coins
  // gets the toast and no spin.
  if (!g.userData.Buyable_Coin(kLuckCoinPrice)) {
    g.ShowToastTerm(GameTerms::NoCoin);
    return;
  }
  // Charged only for a spin that is made.
  if (wheel->StartRotate()) {
    g.userData.Pay_Coin(kLuckCoinPrice);
    g.SaveUserData();
  }
  SetLuckUIState();
}

void GameManager::ADLuckBtnClick() {
  AudioManager::Play(&Matter::BtnAudio);
  LuckRotate* wheel = Wheel();
  if (!wheel) return;
  GameSet::Instance().PlayVideoAD("Luck", [w = pm::Handle<LuckRotate>::From(wheel)] {
    LuckRotate* wheel = w.get();
    if (!wheel) return;  // the scene changed while the advert played
    wheel->StartRotate();
    if (GameManager* gm = GameManager::Get()) gm->SetLuckUIState();
  });
}

void GameManager::CloseLuckUI() {
  AudioManager::Play(&Matter::BtnAudio);
  if (LuckRotate* wheel = Wheel()) wheel->HideUI();
}

void GameManager::SetLuckUIState() {
  // The free button and the two others exclude each other: one free spin left is enough to hide
  // both the advert and the coin button.
  const bool free = GameSet::Instance().userData.luckData.FreeNum > 0;
  NodeDisplay::Show(FreeLuckNode.get(), free);
  NodeDisplay::Show(ADLuckNode.get(), !free);
  NodeDisplay::Show(CoinLuckNode.get(), !free);
}

void GameManager::ShowLuckView(bool open) {
  NodeDisplay::Show(LuckRotateUI.get(), open);
  // The menu's button goes while the wheel shows; an open menu closes with it.
  if (HudMenu* menu = hudMenu.get(); menu && open) menu->Close();
  NodeDisplay::Show(HideGroup.get(), !open);
  // The stations' labels and order bubbles stand where the main camera sees them, not the wheel's.
  NodeDisplay::Show(tipUINode.get(), !open);
  NodeDisplay::Show(DeskHeadUI.get(), !open);
  if (!open) return;
  // Opening resets the view: the buttons return in case ShowLuckButtons hid them, and the bar
  // jumps to its value without animation. Closing needs none of this and has already returned.
  NodeDisplay::Show(AllLuckBtn.get(), true);
  SetLuckUIState();
  SetLuckBarState(false);
}

void GameManager::ShowLuckButtons(bool shown) { NodeDisplay::Show(AllLuckBtn.get(), shown); }

// Rises ever more slowly through pieces that meet at their ends: 10 gives 50, 20 gives 90, 29
// gives 99, 38 gives 99.9 and 47 gives 99.99, where it stays. The bar thus never reaches 100, and
// a negative n counts as 0. Change one piece and its neighbours must follow.
float GameManager::LuckBarValue(int n) {
  if (n <= 10) return 5.0f * static_cast<float>(n < 0 ? 0 : n);
  if (n <= 20) return 4.0f * static_cast<float>(n) + 10;
  if (n <= 29) return static_cast<float>(n) + 70;
  if (n <= 38) return static_cast<float>(n - 29) * 0.1f + 99;
  if (n <= 47) return static_cast<float>(n - 38) * 0.01f + 99.9f;
  return 99.99f;
}

std::string GameManager::LuckBarText(int n) {
  char buf[16];
  // The decimals follow the step size of each piece, so every step shows: 29 reads 99%, 30 reads
  // 99.1%, 39 reads 99.91%.
  std::snprintf(buf, sizeof buf, n <= 29 ? "%.0f%%" : n <= 38 ? "%.1f%%" : "%.2f%%", LuckBarValue(n));
  return buf;
}

void GameManager::SetLuckBarState(bool needAni) {
  const int n = GameSet::Instance().userData.takeLuckIndex;
  NodeDisplay::SetText(luckBarNum.get(), LuckBarText(n));
  pm::Image* bar = barIma.get();
  if (!bar) return;
  const float fill = LuckBarValue(n) / 100;
  // A tween still running from an earlier call would go on writing the fill and overwrite the new
  // value, so it is stopped in both cases.
  pm::DOTween::Kill(bar->node());
  if (!needAni) {
    bar->SetFillAmount(fill);
    return;
  }
  auto h = pm::Handle<pm::Image>::From(bar);
  // Starts from the fill shown at that moment, so a bar interrupted halfway moves on without a
  // jump. The text above has already changed to the final value.
  pm::DOTween::To(
      bar->node(), [h] { return h ? h->fillAmount : 0.0f; },
      [h](float v) {
        if (pm::Image* b = h.get()) b->SetFillAmount(v);
      },
      fill, kBarTime);
}
