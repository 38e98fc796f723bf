/*
 * Opens the scene "Game" after kWaitSeconds and, when a progress image is set, fills it evenly
 * over that time.
 */
#include "core/LoadManager.h"

#include "core/ExtendFun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"
#include "platform/ui/Image.h"

void LoadManager::Start() {
  ExtendFun::DelayDoSecond(this, kWaitSeconds, [] { pm::Engine::Get().scenes().LoadScene("Game"); });
  if (!progress) return;
  progress->fillAmount = 0;
  // The callbacks hold this handle and test it on each use; once the image is gone the getter
  // answers the end value 1.
  pm::Handle<pm::Image> bar = progress;
  pm::DOTween::To(
      progress->node(), [bar] { return bar ? bar->fillAmount : 1.0f; },
      [bar](float v) {
        if (bar) bar->fillAmount = v;
      },
      1.0f, kWaitSeconds)
      .SetEase(pm::Ease::Linear);
}

void LoadManager::Deserialize(pm::PrefabReader& r) { r.Ref("progress", progress); }
