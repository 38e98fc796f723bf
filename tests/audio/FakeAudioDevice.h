/*
 * An audio device that exists only in memory: calls change a map of voices and a map of buffers,
 * which tests read directly. Calls that act on a voice look it up with at(), so an unknown or
 * deleted id throws instead of quietly adding a voice.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"

// Records what the mixer asks of a device; voices sound until the test
// finishes them (as the end of a clip would).
class FakeAudioDevice : public pm::AudioDevice {
 public:
  struct Voice {
    BufferId buffer = 0;
    float gain = 0, pitch = 0;
    bool loop = false, playing = false, paused = false;
    int starts = 0;
  };
  std::map<VoiceId, Voice> voices;
  std::map<BufferId, std::string> buffers;  // buffer -> clip name
  int buffersCreated = 0;
  VoiceId nextVoice = 1;
  BufferId nextBuffer = 100;

  BufferId CreateBuffer(const pm::AudioClip& clip) override {
    ++buffersCreated;
    buffers[nextBuffer] = clip.name;
    return nextBuffer++;
  }
  void DeleteBuffer(BufferId b) override { buffers.erase(b); }
  VoiceId CreateVoice() override {
    voices[nextVoice] = {};
    return nextVoice++;
  }
  void DeleteVoice(VoiceId v) override { voices.erase(v); }
  void Start(VoiceId v, BufferId b, float gain, float pitch, bool loop) override {
    auto& x = voices.at(v);
    // The whole record is replaced, which also clears a pause. Only the start count carries over,
    // so 2 marks a voice that was used again.
    x = {b, gain, pitch, loop, true, false, x.starts + 1};
  }
  void SetParams(VoiceId v, float gain, float pitch, bool loop) override {
    auto& x = voices.at(v);
    x.gain = gain;
    x.pitch = pitch;
    x.loop = loop;
  }
  void Stop(VoiceId v) override { voices.at(v).playing = voices.at(v).paused = false; }
  void Pause(VoiceId v) override {
    if (voices.at(v).playing) voices.at(v).paused = true;
  }
  void Resume(VoiceId v) override { voices.at(v).paused = false; }
  // A paused voice still counts as busy, since pausing leaves `playing` true.
  bool Busy(VoiceId v) const override { return voices.at(v).playing; }

  // The clip on `v` came to its end.
  void Finish(VoiceId v) { voices.at(v).playing = voices.at(v).paused = false; }
  int Sounding() const {
    int n = 0;
    for (auto& [id, v] : voices) n += v.playing && !v.paused ? 1 : 0;
    return n;
  }
  BufferId BufferOf(const std::string& clip) const {
    for (auto& [id, name] : buffers)
      if (name == clip) return id;
    // Buffer ids start at 100, so 0 can stand for a clip that was not uploaded.
    return 0;
  }
  std::vector<VoiceId> Playing(BufferId b) const {
    std::vector<VoiceId> out;
    for (auto& [id, v] : voices)
      if (v.playing && v.buffer == b) out.push_back(id);
    return out;
  }
};
