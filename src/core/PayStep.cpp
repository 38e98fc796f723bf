/*
 * Moves the player's coins into a pad's price one instalment at a time, then turns a full price
 * into a level. Pay1 sizes its step from payNum, which grows with paying and goes back to 0 when
 * the avatar steps on or off and on a level-up. The caller owns `paid` and `level`: Pay1 does not
 * level up by itself, so the caller compares `paid` with the price and calls LevelUp.
 */
#include "core/PayStep.h"

#include <algorithm>
#include <string>

#include "core/AudioManager.h"
#include "core/ExtendFun.h"
#include "core/GameManagerHooks.h"
#include "core/GameSet.h"
#include "core/PadMarker.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Tween.h"
#include "platform/physics/Collider.h"
#include "publisher/PXNSDKManager.h"

namespace {
constexpr float kCoinJumpHeight = 3.0f;
}  // namespace

void PayStep::Tread(pm::Node* marker, bool onto) {
  onto ? PadMarker::Press(marker) : PadMarker::Release(marker);
  Restart();
}

void PayStep::SetShown(pm::Node* marker, bool shown, float hiddenHeight) {
  shown_ = shown;
  PadMarker::SetShown(marker, shown, hiddenHeight);
}

int PayStep::Instalment(int payNum, int coins, int left) {
  // Step 12 with 50 coins and 7 left moves 12 / 5 = 2 coins; step 30 with 4 coins and 9 left would
  // move 6 but is cut to 4.
  int step = std::min({payNum / 5, coins, left});
  return step < 2 ? 1 : step;
}

bool PayStep::Pay1(int price, int& paid, const pm::Node* tipNode, bool refuses, float coinTime) {
  UserData& u = GameSet::Instance().userData;
  int left = price - paid;
  // The instalment is at least 1 even with no coins or nothing left, so the test below has to
  // check both.
  int step = Instalment(payNum, u.Coin, left);
  everyPay = step;
  // A paid-up pad takes nothing more (the next-map pad has no level-up to stop it).
  if (!shown_ || u.Coin < step || refuses || left <= 0) return false;
  // Counted after the refusals, so a refused call does not speed up the ramp.
  ++payNum;
  CoinFeedback(tipNode, coinTime);
  u.Coin -= step;
  paid += step;
  return true;
}

void PayStep::LevelUp(pm::Component* owner, int& paid, int& level, pm::Collider* trigger, const char* event) {
  paid = 0;
  ++level;
  payNum = 0;
  if (GameManagerHooks* door = GameManagerHooks::Current()) door->StopPlayerPaying();
  if (trigger && owner) {
    trigger->SetEnabled(false);
    // The pad may be destroyed during the pause, so the task holds a handle and checks it.
    ExtendFun::DelayDoSecond(owner, kTriggerPause, [t = pm::Handle<pm::Collider>::From(trigger)] {
      if (pm::Collider* c = t.get()) c->SetEnabled(true);
    });
  }
  if (event) PXNSDKManager::Instance().LogEvent(event, "upgrade_level", std::to_string(level));
}

bool PayStep::AvatarRefuses() {
  GameManagerHooks* door = GameManagerHooks::Current();
  return door && !door->PlayerMayPay();
}

void PayStep::CoinFeedback(const pm::Node* tipNode, float coinTime) {
  GameSet& g = GameSet::Instance();
  if (!g.matter) return;
  AudioManager::Play(&Matter::payCoinAudio);
  g.Shake(AllShake::lit);
  GameManagerHooks* door = GameManagerHooks::Current();
  pm::Node* avatar = door ? door->PlayerNode() : nullptr;
  if (!avatar || !tipNode) return;
  pm::Node* coin = g.matter->coin.Instantiate();
  if (!coin) return;
  coin->SetPosition(avatar->position());
  pm::DOJump(coin, tipNode->position(), kCoinJumpHeight, 1, coinTime).OnComplete([h = coin->handle()] {
    if (pm::Node* c = h.get()) pm::Destroy(c);
  });
}
