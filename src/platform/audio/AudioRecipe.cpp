/*
 * Checks a JSON recipe and turns it into mono samples. SynthesizeClip reads the recipe into Tracks
 * of Notes, with ReadTrack, ReadNumber and ReadFreq putting the first problem into `error` and
 * returning false, which ends the work. Only when the whole recipe has passed does Render add each
 * track into one shared sample buffer, which is then scaled and clamped.
 */
#include "platform/audio/AudioRecipe.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

namespace pm {
namespace {

using nlohmann::json;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Bounds a single note as well as the whole clip.
constexpr float kMaxSeconds = 120;
constexpr float kEndFade = 0.004f;  // every note ends without a click

// A freq of 0 is a rest; endFreq equals freq unless the note glides.
struct Note {
  float freq, seconds, endFreq;
};

struct Track {
  Wave wave = Wave::Sine;
  float attack = 0.005f, decay = 0, volume = 1, duty = 0.5f;
  std::vector<Note> notes;
};

// A missing key counts as success and leaves `out` at the default its caller set. Both limits are
// allowed values. `where` is a prefix that ends in a dot, so a bad decay in the second voice is
// reported as "tracks[1].decay: ...".
bool ReadNumber(const json& j, const char* key, float& out, float lo, float hi, const std::string& where,
                std::string& error) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_number() || it->get<float>() < lo || it->get<float>() > hi) {
    error = where + key + ": expected a number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
            it->dump();
    return false;
  }
  out = it->get<float>();
  return true;
}

bool ReadFreq(const json& v, float& out, const std::string& where, std::string& error) {
  if (v.is_number() && v.get<float>() >= 0 && v.get<float>() <= 20000) {
    out = v.get<float>();
    return true;
  }
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    if (s == "-") {
      out = 0;
      return true;
    }
    if (auto f = NoteFrequency(s)) {
      out = *f;
      return true;
    }
  }
  error = where + ": expected a frequency in Hz (0..20000), a note name like \"A4\" or \"-\", got " + v.dump();
  return false;
}

// `where` is empty when the recipe itself is the only voice, and "tracks[i]." otherwise. Keys that
// are absent keep the Track's defaults, except notes, which must be there.
bool ReadTrack(const json& j, const std::string& where, Track& t, std::string& error) {
  if (!j.is_object()) {
    error = (where.empty() ? std::string("recipe") : where) + ": expected an object";
    return false;
  }
  if (auto it = j.find("wave"); it != j.end()) {
    // The order must match Wave, since the index found is cast to it.
    static const char* names[] = {"sine", "square", "triangle", "saw", "noise"};
    bool found = false;
    for (int i = 0; i < 5; ++i)
      if (it->is_string() && it->get<std::string>() == names[i]) {
        t.wave = static_cast<Wave>(i);
        found = true;
      }
    if (!found) {
      error = where + "wave: expected sine, square, triangle, saw or noise, got " + it->dump();
      return false;
    }
  }
  if (!ReadNumber(j, "attack", t.attack, 0, 10, where, error) ||
      !ReadNumber(j, "decay", t.decay, 0, 60, where, error) || !ReadNumber(j, "volume", t.volume, 0, 1, where, error) ||
      !ReadNumber(j, "duty", t.duty, 0.05f, 0.95f, where, error))
    return false;
  float repeat = 1;
  if (!ReadNumber(j, "repeat", repeat, 1, 64, where, error)) return false;
  auto it = j.find("notes");
  if (it == j.end() || !it->is_array() || it->empty()) {
    error = where + "notes: expected a non-empty array of [freq, seconds]";
    return false;
  }
  // Read into a list of their own so that the checks run once and the finished run can then be
  // appended `repeat` times.
  std::vector<Note> once;
  for (size_t i = 0; i < it->size(); ++i) {
    const json& n = (*it)[i];
    std::string nw = where + "notes[" + std::to_string(i) + "]";
    if (!n.is_array() || n.size() < 2 || n.size() > 3) {
      error = nw + ": expected [freq, seconds] or [freq, seconds, endFreq], got " + n.dump();
      return false;
    }
    Note note{};
    if (!ReadFreq(n[0], note.freq, nw + "[0]", error)) return false;
    if (!n[1].is_number() || n[1].get<float>() <= 0 || n[1].get<float>() > kMaxSeconds) {
      error = nw + "[1]: expected seconds above 0, got " + n[1].dump();
      return false;
    }
    note.seconds = n[1].get<float>();
    note.endFreq = note.freq;
    if (n.size() == 3 && !ReadFreq(n[2], note.endFreq, nw + "[2]", error)) return false;
    once.push_back(note);
  }
  // `repeat` is read as a float and cut to a whole number, so 2.7 plays the notes twice.
  for (int r = 0; r < static_cast<int>(repeat); ++r) t.notes.insert(t.notes.end(), once.begin(), once.end());
  return true;
}

// `phase` is the position in the cycle, from 0 up to but not including 1. The triangle goes from
// -1 at 0 through 0 at 0.25 to 1 at 0.5 and back down. `held` matters to noise alone.
float Oscillator(Wave w, float phase, float duty, float held) {
  switch (w) {
    case Wave::Sine: return std::sin(phase * 2.0f * Mathf::PI);
    case Wave::Square: return phase < duty ? 1.0f : -1.0f;
    case Wave::Triangle: return phase < 0.5f ? phase * 4.0f - 1.0f : 3.0f - phase * 4.0f;
    case Wave::Saw: return phase * 2.0f - 1.0f;
    case Wave::Noise: return held;
  }
  return 0;
}

// Per sample only multiplications and additions where possible: start-up
// synthesises every clip, tens of seconds of music among them.
void Render(const Track& t, int rate, std::vector<float>& mix) {
  // First sample of the current note. It starts at 0 for each track, and samples are added to what
  // is there, so tracks sound together.
  size_t at = 0;
  uint32_t noise = 0x12345u;
  float held = 0;
  const float dt = 1.0f / static_cast<float>(rate);
  const float invAttack = t.attack > 0 ? 1.0f / t.attack : 0.0f;
  // The decay loses two thirds (e^-1.0986 = 1/3) every `decay` seconds.
  const double decayStep = t.decay > 0 ? std::exp(-1.0986 / (static_cast<double>(t.decay) * rate)) : 1.0;
  for (const Note& n : t.notes) {
    // 0.1 s at 22050 gives 2205 samples. The buffer only grows, so a track shorter than an earlier
    // one leaves the rest of it alone.
    const size_t count = static_cast<size_t>(std::lround(n.seconds * rate));
    if (mix.size() < at + count) mix.resize(at + count, 0.0f);
    const float invCount = count > 0 ? 1.0f / static_cast<float>(count) : 0.0f;
    // Change in Hz per sample: a glide from 440 to 880 over 2205 samples rises about 0.2 each
    // time.
    const float sweep = (n.endFreq - n.freq) * invCount;
    float phase = 0;
    double decay = -1;  // set at the first sample past the attack
    // A rest skips the loop, but the resize above has made room for it and `at` still moves past
    // it, which leaves the silence.
    for (size_t i = 0; i < count && n.freq > 0; ++i) {
      const float time = static_cast<float>(i) * dt;
      const float freq = n.freq + sweep * static_cast<float>(i);
      const float before = phase;
      phase += freq * dt;
      // One subtraction is enough for nearly all notes; floor is for steps of more than a cycle,
      // such as 20000 Hz at a rate of 8000, which moves 2.5 cycles a sample.
      if (phase >= 1.0f) phase -= phase < 2.0f ? 1.0f : std::floor(phase);
      if (t.wave == Wave::Noise && phase < before) {
        // Noise is sampled and held at the note's rate: higher notes hiss brighter.
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly and map to the range from -1 to just under 1.
        held = static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
      }
      float env = t.attack > 0 ? std::min(1.0f, time * invAttack) : 1.0f;
      if (t.decay > 0 && time > t.attack) {
        // exp runs once per note, and each later sample multiplies by decayStep. With a decay of
        // 0.5 s at 22050 that is 11025 steps to reach a third; double keeps the rounding of so
        // many products small.
        if (decay < 0) decay = std::exp(-(time - t.attack) * 1.0986 / t.decay);
        env *= static_cast<float>(decay);
        decay *= decayStep;
      }
      const float left = n.seconds - time;
      // With 2 ms left the level is halved (0.002 / 0.004); a note shorter than the fade is
      // lowered from its first sample.
      if (left < kEndFade) env *= left / kEndFade;
      mix[at + i] += Oscillator(t.wave, phase, t.duty, held) * env * t.volume;
    }
    at += count;
  }
}

}  // namespace

// Takes a letter in either case, an optional # or b, an optional minus and exactly one digit, so
// two to four characters from "A4" to "C#-1". As the first character is always the letter, "bb3"
// is B flat.
std::optional<float> NoteFrequency(std::string_view s) {
  if (s.size() < 2 || s.size() > 4) return std::nullopt;
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  if (s[i] == '#') {
    ++semitone;
    ++i;
  } else if (s[i] == 'b') {
    --semitone;
    ++i;
  }
  // "A#" has the length of a valid name but no octave.
  if (i >= s.size()) return std::nullopt;
  int octave = 0;
  bool negative = s[i] == '-';
  if (negative) ++i;
  if (i != s.size() - 1 || !std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
  octave = (s[i] - '0') * (negative ? -1 : 1);
  // Numbered so that A4 is (4 + 1) * 12 + 9 = 69, the 440 Hz reference; C4 is 60, nine semitones
  // lower, about 261.6 Hz.
  int midi = (octave + 1) * 12 + semitone;
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// `out` is written only after every check has passed, so a failed recipe leaves it as it was.
bool SynthesizeClip(const json& recipe, AudioClip& out, std::string& error) {
  if (!recipe.is_object()) {
    error = "recipe: expected an object";
    return false;
  }
  float rate = 22050, volume = 1;
  if (!ReadNumber(recipe, "sampleRate", rate, 8000, 48000, "", error) ||
      !ReadNumber(recipe, "volume", volume, 0, 1, "", error))
    return false;
  std::vector<Track> tracks;
  if (auto it = recipe.find("tracks"); it != recipe.end()) {
    if (!it->is_array() || it->empty()) {
      error = "tracks: expected a non-empty array of voices";
      return false;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      Track t;
      if (!ReadTrack((*it)[i], "tracks[" + std::to_string(i) + "].", t, error)) return false;
      tracks.push_back(std::move(t));
    }
  } else {
    // One voice: its "volume" is the clip's.
    Track t;
    if (!ReadTrack(recipe, "", t, error)) return false;
    tracks.push_back(std::move(t));
    // ReadTrack has already put this same key into the track; applying it again would turn 0.5
    // into 0.25.
    volume = 1;
  }
  // Voices play at once, so the longest one, repeats included, sets the length. This is checked
  // before Render allocates the samples.
  double total = 0;
  for (auto& t : tracks) {
    double len = 0;
    for (auto& n : t.notes) len += n.seconds;
    total = std::max(total, len);
  }
  if (total > kMaxSeconds) {
    error = "notes: the clip would last " + std::to_string(total) + " s (at most " + std::to_string(kMaxSeconds) + ")";
    return false;
  }
  out.sampleRate = static_cast<int>(rate);
  // Render adds to what it finds, so old samples would be mixed in.
  out.samples.clear();
  for (auto& t : tracks) Render(t, out.sampleRate, out.samples);
  // The clip volume comes before the clamp: two voices that add up to 1.6 are cut to 1 at volume 1
  // but pass whole as 0.8 at volume 0.5.
  for (float& s : out.samples) s = std::clamp(s * volume, -1.0f, 1.0f);
  return true;
}

}  // namespace pm
