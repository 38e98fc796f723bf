#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/audio/Audio.h"

namespace pm {

// Builds a clip from a short recipe:
//   {"wave": "sine|square|triangle|saw|noise", "notes": [[freq, seconds], ...],
//    "attack": s, "decay": s, "volume": 0..1}
// or several voices mixed: {"tracks": [{...}, {...}], "volume": 0..1}.
// A note is [freq, seconds] or [freq, seconds, endFreq] (a glide); freq is
// in Hz or a note name ("A4", "C#5", "Bb3"); 0 or "-" is a rest. "attack"
// is the rise time of each note, "decay" the time for a note to fall to
// a third (0: it holds); "repeat" plays a track's notes again;
// "sampleRate" defaults to 22050. Errors name the field.
bool SynthesizeClip(const nlohmann::json& recipe, AudioClip& out, std::string& error);
// The same checks, with the synthesis left to the clip's first Rendered().
bool PrepareClip(const nlohmann::json& recipe, AudioClip& out, std::string& error);

// Frequency of a note name ("A4" = 440); none for a malformed name.
std::optional<float> NoteFrequency(std::string_view name);

}  // namespace pm
