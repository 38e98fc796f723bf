/*
 * Turns clip JSON into a read-only AnimationClip and interpolates its tracks. Parse reads length
 * and loop first, because keys and events are range-checked against the length, then passes each
 * track to ParseTrack and sorts the events by time. The first failure fills the error text and
 * returns null, so a half-read clip is not handed out. Track::Sample leans on what ParseTrack
 * enforced: at least one key, in ascending time.
 */
#include "platform/anim/AnimationClip.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/engine/ParsedResource.h"
#include "platform/engine/Resources.h"

namespace pm {
namespace {
using json = nlohmann::json;

bool ReadVec3(const json& j, Vector3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (const auto& e : j)
    if (!e.is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  return true;
}

// Returns "" on success. Otherwise the message opens with the field's path when one field is at
// fault, such as ".keys[2]: time outside 0..length", and Parse splits it at the first ": ". On
// failure `out` may be partly filled.
std::string ParseTrack(const json& t, float length, AnimationClip::Track& out) {
  if (!t.is_object()) return "expected an object";
  if (t.contains("path")) {
    if (!t["path"].is_string()) return ".path: expected a string";
    out.path = t["path"].get<std::string>();
  }
  if (!t.contains("property") || !t["property"].is_string())
    return ".property: expected \"position\", \"rotation\" or \"scale\"";
  std::string p = t["property"].get<std::string>();
  if (p == "position")
    out.property = AnimationClip::Property::Position;
  else if (p == "rotation")
    out.property = AnimationClip::Property::Rotation;
  else if (p == "scale")
    out.property = AnimationClip::Property::Scale;
  else
    return ".property: unknown property \"" + p + "\" (one of: position, rotation, scale)";
  // Track::Sample reads the first and last key without checking, so an empty list has to be
  // refused here.
  if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty()) return ".keys: expected a non-empty array";
  const json& keys = t["keys"];
  for (size_t i = 0; i < keys.size(); ++i) {
    const json& k = keys[i];
    std::string at = ".keys[" + std::to_string(i) + "]";
    AnimationClip::Key key{};
    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !ReadVec3(k[1], key.value))
      return at + ": expected [time, [x, y, z]]";
    key.time = k[0].get<float>();
    if (key.time < 0 || key.time > length + 1e-6f) return at + ": time outside 0..length";
    // Equal times are accepted and make a jump: with keys at 0, 0.5, 0.5 and 1, sampling at 0.5
    // gives the first of the pair, and just after it the blend starts from the second.
    if (!out.keys.empty() && key.time < out.keys.back().time) return at + ": keys must be in ascending time";
    out.keys.push_back(key);
  }
  return "";
}
}  // namespace

// Holds the first value before the first key and the last value after the last one. These two
// exits also keep the scan below in bounds, since some key is then later than t.
Vector3 AnimationClip::Track::Sample(float t) const {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Few keys per track: a linear scan beats anything clever.
  size_t i = 1;
  while (keys[i].time < t) ++i;
  // Here a.time < t <= b.time. With keys 0 -> 0 and 0.6 -> -80, t = 0.3 gives f = 0.5 and a value
  // of -40.
  const Key& a = keys[i - 1];
  const Key& b = keys[i];
  float span = b.time - a.time;
  float f = span > 0 ? (t - a.time) / span : 1.0f;
  return a.value + (b.value - a.value) * f;
}

std::shared_ptr<const AnimationClip> AnimationClip::Parse(const json& j, const std::string& name,
                                                          const std::string& file, std::string& error) {
  auto fail = [&](const std::string& where, const std::string& msg) {
    error = file + ": " + where + ": " + msg;
    return nullptr;
  };
  if (!j.is_object()) return fail("clip", "expected an object");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->file = file;
  if (!j.contains("length") || !j["length"].is_number() || j["length"].get<float>() < 0)
    return fail("length", "expected a number >= 0");
  clip->length = j["length"].get<float>();
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) return fail("loop", "expected true or false");
    clip->loop = j["loop"].get<bool>();
  }
  // Looping playback divides by the length and takes the time modulo it, so zero cannot be
  // allowed.
  if (clip->loop && clip->length <= 0) return fail("length", "a looping clip needs a length > 0");
  if (j.contains("tracks")) {
    if (!j["tracks"].is_array()) return fail("tracks", "expected an array");
    for (size_t i = 0; i < j["tracks"].size(); ++i) {
      Track t;
      std::string e = ParseTrack(j["tracks"][i], clip->length, t);
      if (!e.empty()) {
        // e is "msg" or ".field: msg"
        std::string where = "tracks[" + std::to_string(i) + "]";
        // For track 1, ".keys[2]: time outside 0..length" becomes the place "tracks[1].keys[2]"
        // and the message "time outside 0..length". A message without a leading dot is blamed on
        // the track as a whole.
        size_t colon = e[0] == '.' ? e.find(": ") : std::string::npos;
        if (colon == std::string::npos) return fail(where, e);
        return fail(where + e.substr(0, colon), e.substr(colon + 2));
      }
      clip->tracks.push_back(std::move(t));
    }
  }
  if (j.contains("events")) {
    if (!j["events"].is_array()) return fail("events", "expected an array");
    for (size_t i = 0; i < j["events"].size(); ++i) {
      const json& e = j["events"][i];
      std::string at = "events[" + std::to_string(i) + "]";
      if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("name") ||
          !e["name"].is_string() || e["name"].get<std::string>().empty())
        return fail(at, "expected {\"time\": seconds, \"name\": \"...\"}");
      float t = e["time"].get<float>();
      if (t < 0 || t > clip->length + 1e-6f) return fail(at + ".time", "outside 0..length");
      // The range check lets a time exceed the length slightly. Playback of a clip that does not
      // loop stops exactly at the length, so an event left beyond it would never come due.
      clip->events.push_back({std::min(t, clip->length), e["name"].get<std::string>()});
    }
    // Playback raises events in list order, so they must be sorted by time; the stable sort keeps
    // events with equal times in the order the file gives them.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
  }
  return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& name, std::string& error) {
  return LoadParsed<AnimationClip>("anim/" + name, "no animation clip \"" + name + "\"", error,
                                   [&](const json& j, const std::string& file) { return Parse(j, name, file, error); });
}

}  // namespace pm
