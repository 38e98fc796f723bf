#pragma once
#include <vector>

// The localisation terms the game shows. Code names a term through these
// constants only (GameTerms::NoCoin), so the content check can prove every
// one of them is translated in each shipped language. Add a term here when
// code starts to show it.
// clang-format off
#define PANMIRE_GAME_TERMS(X)                                                                                 \
  X(NoCoin) X(NoRock) X(ADisNotReady) X(buySuccess) X(lookSuccess) X(FreeAD) X(cooling) X(WatchAD)           \
  X(sellerSay) X(upPlayer) X(trash) X(nextLevel) X(unLockWorker) X(unLockWaiter) X(unLockMachine)            \
  X(unLockDesk) X(upMachine) X(upTruck) X(upWaiter) X(upWorker) X(upWheat) X(upChicken) X(upOrange)          \
  X(upFish) X(upCow) X(Luck2) X(Luck11) X(Luck12) X(PayPal_1) X(teach_1) X(teach_2) X(teach_3) X(teach_4)    \
  X(teach_5) X(teach_6) X(teach_7) X(teach_8) X(teach_9) X(teach_10) X(teach_11) X(teach_12) X(teach_13)     \
  X(teach_14) X(teach_15) X(teach_16) X(teach_17) X(teach_18) X(teach_19) X(teach_4_EN) X(teach_5_EN)        \
  X(teach_6_EN) X(teach_7_EN) X(teach_11_EN) X(teach_upFarm_EN)                                            \
  X(CopyProgress) X(PasteProgress) X(ProgressCopied) X(ProgressPasted) X(CodeEmpty) X(CodeForeign) X(CodeNewer)  \
  X(CodeDamaged) X(CodeUnusable) X(CopyFailed) X(buyPending) X(buyFailed) X(restoreDone) X(restoreFailed)         \
  X(notifyTomorrow) X(notifyDays357) X(notifyDays468)
// clang-format on

namespace GameTerms {
#define PANMIRE_GAME_TERM(name) inline constexpr const char* name = #name;
PANMIRE_GAME_TERMS(PANMIRE_GAME_TERM)
#undef PANMIRE_GAME_TERM

// Every term above, in order.
const std::vector<const char*>& All();
}  // namespace GameTerms
