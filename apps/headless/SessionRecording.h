#pragma once
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Input.h"

namespace panmire {

// A session as a bug report that plays back: how it started (seed, device
// clock, language, screen, stand-in behaviour, the save folder's record and
// preferences) and every input the engine was given, with its frame. One JSON
// line each: the start, then a line per frame that had input, a line per
// advert event (the page's provider answers in its own time), a line per
// restart, and an end line with the dump of the last frame. Played back
// headless from the same start, the same frames end in the same dump.
class SessionRecording {
 public:
  struct Start {
    uint32_t seed = 1;
    int64_t clock = 0;
    std::string lang = "en";
    int width = 540, height = 960;
    bool layout = false;  // the screen was laid out (a drawing shell, or --screen): the dump says where things sat
    std::string ads = "ok", store = "ok";
    std::optional<std::string> save, prefs;  // the files' text, when they were there
  };
  struct FrameInput {
    std::vector<pm::PointerSample> pointer;
    std::optional<std::vector<bool>> keys;  // when they changed
    std::string text;
    std::optional<std::pair<int, int>> screen;  // when the screen's size changed
    std::optional<pm::Input::Insets> safeArea;  // when the screen's safe area changed
    bool restart = false;                       // a new process state before this frame
    std::vector<std::pair<int, int>> adverts;   // the advert network's events in the frame (kind, event)
  };

  // --- writing: false with `error` when the file cannot be written
  bool Open(const std::string& file, const Start& start, std::string& error);
  bool recording() const { return out_ != nullptr; }
  // Notes what the engine is about to be given for frame `frame`.
  void Note(long frame, pm::Input& input);
  void NoteRestart(long frame);
  // An event the advert network reported during frame `frame`.
  void NoteAdvert(long frame, int kind, int event);
  // The end of the session so far: its frame count and dump (more may follow).
  void NoteEnd(long frame, const std::string& dumpJson);
  void Close();
  ~SessionRecording() { Close(); }

  // --- reading: false with `error` naming the file and the line
  bool Read(const std::string& file, std::string& error);
  const Start& start() const { return start_; }
  // Input for `frame`, or null; the frame the session ended (its last end line).
  const FrameInput* InputFor(long frame) const;
  long endFrame() const { return end_; }
  const std::string& endDump() const { return endDump_; }
  // Gives the engine what was recorded for this frame.
  static void Apply(const FrameInput& in, pm::Input& input);

 private:
  void Write(const std::string& line);
  std::FILE* out_ = nullptr;
  std::vector<bool> keys_;
  pm::Input::Insets safe_;
  int width_ = 0, height_ = 0;
  Start start_;
  std::map<long, FrameInput> frames_;
  long end_ = -1;
  std::string endDump_;
};

}  // namespace panmire
