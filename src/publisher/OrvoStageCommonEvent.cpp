/*
 * Times a stage and reports its progress as analytics events. StageStartEvent stamps the
 * process-wide start time, and the end events read the elapsed seconds from that one stamp, so a
 * start has to come before them. Reading does not clear the stamp, so several time events in a row
 * measure from the same start.
 */
#include "publisher/OrvoStageCommonEvent.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "publisher/OrvoAnalyticsManager.h"

namespace {
struct State {
  double stageStartedTime = 0;
};
pm::ProcessLocal<State> g_state;

double EngineNow() {
  pm::Engine* e = pm::Engine::Current();
  return e ? e->time().realtimeSinceStartup : 0;
}
}  // namespace

double OrvoStageCommonEvent::stageStartedTime() { return g_state->stageStartedTime; }

void OrvoStageCommonEvent::SetBeginStageTime() { g_state->stageStartedTime = EngineNow(); }

int OrvoStageCommonEvent::GetStageDeltaTime() {
  pm::Log::Info("获取一关的时间间隔");
  // A hair of float noise over a whole second is not a second more.
  double seconds = EngineNow() - g_state->stageStartedTime;
  // 12.3 s gives 13, while 12.0000004 s loses the 1e-6 and gives 12.
  return static_cast<int>(std::ceil(seconds - 1e-6));
}

void OrvoStageCommonEvent::StageStartEvent(const std::string& levelId) {
  SetBeginStageTime();
  OrvoAnalyticsManager::LogEventByUmeng("stage_start", "stage_level", levelId);
}

void OrvoStageCommonEvent::StageTimeEvent(const std::string& levelId) {
  OrvoAnalyticsManager::LogEventByUmeng("stage_time", "stage_level", levelId, "time_long",
                                        std::to_string(GetStageDeltaTime()));
}

void OrvoStageCommonEvent::StageFailureEvent(const std::string& levelId) {
  // The time goes out first, so stage_time precedes the outcome event.
  StageTimeEvent(levelId);
  OrvoAnalyticsManager::LogEventByUmeng("stage_failure", "stage_level", levelId);
}

void OrvoStageCommonEvent::StageSuccessEvent(const std::string& levelId) {
  StageTimeEvent(levelId);
  OrvoAnalyticsManager::LogEventByUmeng("stage_success", "stage_level", levelId);
}
