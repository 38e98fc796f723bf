#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Math.h"

namespace pm {

// A procedural clip from content: keyframed local transforms of the
// animated node and its descendants, linearly interpolated, plus events.
//
// assets/anim/<name>.json:
//   {"length": 1.2, "loop": false,
//    "tracks": [{"path": "Lid", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.6, [-80, 0, 0]]]}],
//    "events": [{"time": 1.2, "name": "Call"}]}
// `path` is relative to the animated node ("" is the node itself);
// `property` is "position", "rotation" (Euler degrees, each angle
// interpolated) or "scale"; keys are [time, [x, y, z]] in ascending time
// within 0..length. Events name what receivers are told (aniState takes "Call").
struct AnimationClip {
  enum class Property { Position, Rotation, Scale };
  struct Key {
    float time;
    Vector3 value;
  };
  struct Track {
    std::string path;
    Property property = Property::Position;
    std::vector<Key> keys;
    Vector3 Sample(float t) const;
  };
  struct Event {
    float time;
    std::string name;
  };

  std::string name;
  std::string file;
  float length = 0.0f;
  bool loop = false;
  std::vector<Track> tracks;
  std::vector<Event> events;  // ascending time

  // Parses a clip; null with an error naming `file` and the field.
  static std::shared_ptr<const AnimationClip> Parse(const nlohmann::json& j, const std::string& name,
                                                    const std::string& file, std::string& error);
  // The clip "anim/<name>", parsed once per process; null with an error.
  static std::shared_ptr<const AnimationClip> Load(const std::string& name, std::string& error);
};

}  // namespace pm
