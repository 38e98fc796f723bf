#pragma once
#include <string_view>

// Tracking events the facade can send to the attribution service by name.
enum class TrackingEventType : int { GuildStart = 0, GuildEnd = 1, FirstOperateGame = 2, Max = 3 };

inline std::string_view TrackingEventTypeName(TrackingEventType t) {
  switch (t) {
    case TrackingEventType::GuildStart: return "GuildStart";
    case TrackingEventType::GuildEnd: return "GuildEnd";
    case TrackingEventType::FirstOperateGame: return "FirstOperateGame";
    case TrackingEventType::Max: return "Max";
  }
  return "";
}
