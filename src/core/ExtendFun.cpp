/*
 * Hands delayed actions to the engine's scheduler together with the component they depend on.
 */
#include "core/ExtendFun.h"

#include "platform/engine/Engine.h"

std::unordered_map<float, std::unique_ptr<pm::WaitForSeconds>> ExtendFun::secondDic;

void ExtendFun::DelayDoSecond(pm::Component* mono, float delay, std::function<void()> fun) {
  // Keyed by the exact float, so only bit-equal delays such as 0.5f and 0.5f share an entry.
  auto it = secondDic.find(delay);
  if (it == secondDic.end()) it = secondDic.emplace(delay, std::make_unique<pm::WaitForSeconds>(delay)).first;
  pm::Engine::Get().scheduler().AfterSeconds(mono, *it->second, std::move(fun));
}

void ExtendFun::DelayDoFrame(pm::Component* mono, int delay, std::function<void()> fun) {
  pm::Engine::Get().scheduler().AfterFrames(mono, delay, std::move(fun));
}
