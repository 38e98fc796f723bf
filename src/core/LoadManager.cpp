#include "core/LoadManager.h"

#include "core/ExtendFun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"

void LoadManager::Start() {
  ExtendFun::DelayDoSecond(this, kWaitSeconds, [] { pm::Engine::Get().scenes().LoadScene("Game"); });
}
