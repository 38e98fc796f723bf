#pragma once
#include <cstdint>

// Tracking events reported to the attribution service by name.
enum class TrackingEventType : int32_t { GuildStart = 0, GuildEnd = 1, FirstOperateGame = 2, Max = 3 };

inline const char* TrackingEventTypeName(TrackingEventType t) {
  switch (t) {
    case TrackingEventType::GuildStart: return "GuildStart";
    case TrackingEventType::GuildEnd: return "GuildEnd";
    case TrackingEventType::FirstOperateGame: return "FirstOperateGame";
    case TrackingEventType::Max: return "Max";
  }
  return "Max";
}
