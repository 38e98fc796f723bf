/*
 * Writes a played session to a file as lines of JSON and reads it back for replay. Open writes the
 * starting state, then the Note methods add what happened, tagged with its frame; input that
 * didn't change is left out. Read gathers the lines by frame, InputFor finds a frame's entry and
 * Apply feeds it to the engine's input. Note has to run before the engine uses up the pending
 * input of that frame.
 */
#include "headless/SessionRecording.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/services/AdNetwork.h"

namespace panmire {
namespace {

// Written in the first line and compared by Read, which refuses any other number.
constexpr int kFormat = 1;
// Sets the length of every key list, so a change to the key enum makes Read refuse recordings
// whose key lists have the old length.
constexpr int kKeys = static_cast<int>(pm::Key::Count);

}  // namespace

bool SessionRecording::Open(const std::string& file, const Start& start, std::string& error) {
  out_ = std::fopen(file.c_str(), "w");
  if (!out_) {
    error = "cannot write the recording \"" + file + "\": " + std::strerror(errno);
    return false;
  }
  nlohmann::json j = {
      {"panmireRecording", kFormat}, {"seed", start.seed},     {"clock", start.clock}, {"lang", start.lang},
      {"width", start.width},        {"height", start.height}, {"ads", start.ads},     {"store", start.store}};
  j["layout"] = start.layout;
  // Null stands for a file that wasn't there, which keeps it apart from one that was there but
  // empty.
  j["save"] = start.save ? nlohmann::json(*start.save) : nlohmann::json(nullptr);
  j["prefs"] = start.prefs ? nlohmann::json(*start.prefs) : nlohmann::json(nullptr);
  // The baseline for Note: no key down, the size from the start line and no insets. The start line
  // doesn't hold the safe area, so a non-zero one is written at the first Note.
  keys_.assign(kKeys, false);
  width_ = start.width;
  height_ = start.height;
  safe_ = {};
  Write(j.dump());
  return true;
}

void SessionRecording::Write(const std::string& line) {
  // Makes the calls for restarts, adverts and the end do nothing when no recording is open.
  if (!out_) return;
  std::fputs(line.c_str(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);  // a session that crashes keeps what it had
}

void SessionRecording::Note(long frame, pm::Input& input) {
  if (!out_) return;
  // Stays null until a part is added, which is how the end of this method tells that the frame had
  // nothing to record.
  nlohmann::json j;
  if (!input.pendingPointer().empty()) {
    nlohmann::json samples = nlohmann::json::array();
    for (const pm::PointerSample& s : input.pendingPointer())
      samples.push_back({static_cast<int>(s.phase), s.position.x, s.position.y, s.id});
    j["p"] = std::move(samples);
  }
  bool changed = false;
  for (int k = 0; k < kKeys; ++k) changed = changed || input.GetKey(static_cast<pm::Key>(k)) != keys_[k];
  if (changed) {
    for (int k = 0; k < kKeys; ++k) keys_[k] = input.GetKey(static_cast<pm::Key>(k));
    // The whole key state is written, not the difference, so Apply can set it without knowing
    // earlier frames.
    j["k"] = keys_;
  }
  if (!input.pendingText().empty()) j["t"] = input.pendingText();
  // A window or page resized: the layout, and so where a touch lands, follows.
  if (input.screenWidth() != width_ || input.screenHeight() != height_) {
    width_ = input.screenWidth();
    height_ = input.screenHeight();
    j["s"] = {width_, height_};
  }
  // So does what a notch or the system's bars take of it.
  if (!(input.safeArea() == safe_)) {
    safe_ = input.safeArea();
    j["i"] = {safe_.left, safe_.top, safe_.right, safe_.bottom};
  }
  if (j.is_null()) return;
  // Added after the null check, since setting it earlier would make every frame look as if it had
  // input.
  j["f"] = frame;
  Write(j.dump());
}

// Gets a line of its own, even for a frame that Note has written; Read merges lines with the same
// frame.
void SessionRecording::NoteAdvert(long frame, int kind, int event) {
  Write(nlohmann::json{{"f", frame}, {"a", {kind, event}}}.dump());
}

void SessionRecording::NoteRestart(long frame) { Write(nlohmann::json{{"f", frame}, {"restart", true}}.dump()); }

// The dump is already JSON text and is pasted in as it is, so it must be valid and free of line
// breaks for Read to parse the line.
void SessionRecording::NoteEnd(long frame, const std::string& dumpJson) {
  Write("{\"end\":" + std::to_string(frame) + ",\"dump\":" + dumpJson + "}");
}

// Clearing the pointer makes a second call harmless, such as the destructor's after an explicit
// Close.
void SessionRecording::Close() {
  if (out_) std::fclose(out_);
  out_ = nullptr;
}

bool SessionRecording::Read(const std::string& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read the recording \"" + file + "\": " + std::strerror(errno);
    return false;
  }
  std::string line;
  int number = 0;
  frames_.clear();
  end_ = -1;
  // Bad JSON, a missing field, a wrong type and the checks below all throw, so one handler can add
  // the file and line number.
  try {
    while (std::getline(in, line)) {
      ++number;
      if (line.empty()) continue;
      const nlohmann::json j = nlohmann::json::parse(line);
      if (number == 1) {
        if (!j.is_object() || j.value("panmireRecording", 0) != kFormat)
          throw std::runtime_error("not a Panmire recording of format " + std::to_string(kFormat));
        start_.seed = j.at("seed").get<uint32_t>();
        start_.clock = j.at("clock").get<int64_t>();
        start_.lang = j.at("lang").get<std::string>();
        start_.width = j.at("width").get<int>();
        start_.height = j.at("height").get<int>();
        start_.ads = j.at("ads").get<std::string>();
        start_.store = j.at("store").get<std::string>();
        start_.layout = j.value("layout", false);
        if (!j.at("save").is_null()) start_.save = j.at("save").get<std::string>();
        if (!j.at("prefs").is_null()) start_.prefs = j.at("prefs").get<std::string>();
        continue;
      }
      if (j.contains("end")) {
        // A later end line overwrites an earlier one, and input lines may follow it.
        end_ = j.at("end").get<long>();
        endDump_ = j.at("dump").dump();
        continue;
      }
      // Creates the entry or adds to it: an input line and an advert line that both carry frame 7
      // end up in one FrameInput.
      FrameInput& f = frames_[j.at("f").get<long>()];
      if (j.value("restart", false)) f.restart = true;
      if (j.contains("p"))
        for (const auto& s : j.at("p")) {
          const int phase = s.at(0).get<int>();
          // Checked before the cast to the enum, so a damaged file can't produce an unknown phase.
          if (phase < 0 || phase > 2) throw std::runtime_error("a pointer phase of " + std::to_string(phase));
          f.pointer.push_back(
              {static_cast<pm::PointerPhase>(phase), {s.at(1).get<float>(), s.at(2).get<float>()}, s.at(3).get<int>()});
        }
      if (j.contains("k")) {
        f.keys = j.at("k").get<std::vector<bool>>();
        // Apply indexes this list up to kKeys, so a shorter one would be read past its end.
        if (f.keys->size() != kKeys) throw std::runtime_error("a key list of the wrong length");
      }
      if (j.contains("t")) f.text = j.at("t").get<std::string>();
      if (j.contains("a")) {
        const int kind = j.at("a").at(0).get<int>(), event = j.at("a").at(1).get<int>();
        if (kind < 0 || kind >= pm::kAdKinds || event < 0 || event > static_cast<int>(pm::AdEvent::Hidden))
          throw std::runtime_error("an advert event of " + j.at("a").dump());
        f.adverts.emplace_back(kind, event);
      }
      if (j.contains("s")) f.screen = {j.at("s").at(0).get<int>(), j.at("s").at(1).get<int>()};
      if (j.contains("i")) {
        const auto& i = j.at("i");
        f.safeArea =
            pm::Input::Insets{i.at(0).get<float>(), i.at(1).get<float>(), i.at(2).get<float>(), i.at(3).get<float>()};
      }
    }
  } catch (const std::exception& e) {
    error = file + ": line " + std::to_string(number) + ": " + e.what();
    return false;
  }
  if (number == 0) {
    error = file + ": empty (not a recording)";
    return false;
  }
  // Without an end line, as after a crash, the run ends one past the last recorded frame: input
  // last seen at frame 41 gives 42.
  if (end_ < 0) end_ = frames_.empty() ? 0 : frames_.rbegin()->first + 1;
  return true;
}

// The pointer leads into frames_ and is good until the next Read.
const SessionRecording::FrameInput* SessionRecording::InputFor(long frame) const {
  auto it = frames_.find(frame);
  return it == frames_.end() ? nullptr : &it->second;
}

// Screen size and safe area go in before the touches, which depend on them. Absent parts leave the
// input as it was. `restart` and `adverts` aren't handled here; they are left to the caller.
void SessionRecording::Apply(const FrameInput& in, pm::Input& input) {
  if (in.screen) input.SetScreenSize(in.screen->first, in.screen->second);
  if (in.safeArea) input.SetSafeArea(*in.safeArea);
  for (const pm::PointerSample& s : in.pointer) input.PushPointer(s.phase, s.position, s.id);
  if (in.keys)
    for (int k = 0; k < kKeys; ++k) input.SetKey(static_cast<pm::Key>(k), (*in.keys)[k]);
  if (!in.text.empty()) input.PushText(in.text);
}

}  // namespace panmire
