#pragma once
#include <string>

// Level timing for the stage events: the start is engine time since
// start-up, so it runs on across scene loads (a map's scenes) and restarts
// with the process.
class OrvoStageCommonEvent {
 public:
  static void SetBeginStageTime();
  // Whole seconds since the stage began, rounded up.
  static int GetStageDeltaTime();
  // "stage_start" {"stage_level"} after setting the start time.
  static void StageStartEvent(const std::string& levelId);
  // "stage_time" {"stage_level", "time_long"}.
  static void StageTimeEvent(const std::string& levelId);
  // "stage_time", then "stage_failure" / "stage_success" {"stage_level"}.
  static void StageFailureEvent(const std::string& levelId);
  static void StageSuccessEvent(const std::string& levelId);
  static double stageStartedTime();
};
