#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>
#include "headless/SessionRecording.h"
#include "platform/services/Localization.h"

#include "headless/Options.h"
#include "headless/Script.h"
#include "platform/engine/Math.h"
#include "platform/services/SaveFolderLock.h"

namespace pm {
class Engine;
}

namespace panmire {

class Autoplay;

// Owns one process state (services, engine, scenes) and drives it frame by
// frame from a script, for every shell. Shells call Frame() from their own
// loop and render after it.
class Runner {
 public:
  explicit Runner(Options options);
  ~Runner();

  // Checks arguments, the script (a folder or a script without commands is
  // an error), the dump file and that the save folder takes files, and locks
  // the save folder for this runner's life (a folder another process holds
  // is an error); false with a one-line error.
  bool Prepare(std::string& error);
  void StartProcessState();
  // Ends the process state; a last save that did not reach storage fails the run.
  void StopProcessState();
  void Restart();

  // Runs script commands that are due, then one engine frame of `dt` seconds.
  // Returns false when the run should end (quit, end of script in headless,
  // --until reached, or an error: a content fault ends the run too).
  bool Frame(float dt);
  // The whole headless run; returns the exit status.
  int RunHeadless();
  // Ends the run: stops the process state, makes sure every output line got
  // out, and prints the error if there is one. Returns the exit status (0, or
  // 2 with one line on standard error).
  int Finish();

  pm::Engine& engine() { return *engine_; }
  const Options& options() const { return options_; }
  // One dump line (with the autoplay summary when the bot plays); `add` may put more keys in it.
  void WriteDump(const std::string& label, const std::function<void(nlohmann::json&)>& add = nullptr);
  // Game seconds since the run began, over every process state.
  double playTime() const;
  void Quit() { quit_ = true; }
  bool failed() const { return !error_.empty(); }
  // Ends the run with an error (shells: a screenshot that could not be written); the first one counts.
  void Fail(const std::string& error) {
    if (error_.empty()) error_ = error;
  }
  const std::string& error() const { return error_; }
  bool scriptDone() const { return next_ >= script_.size() && !ticker_; }

  // Screen helpers for commands: script points have the origin at the top left.
  pm::Vector2 ScriptToScreen(float x, float y) const;
  // The engine's frame interval (its target frame rate): every shell paces
  // frames by it, and waits are converted to frames with it.
  float frameInterval() const;
  // The device's language: --lang, else the system's locale (LC_ALL, LC_MESSAGES, LANG).
  pm::Language DeviceLanguage() const;
  // Hooks the shells set: a screenshot of the next rendered frame.
  std::function<std::string(const std::string& file)> requestScreenshot;
  // Hooks run after each new process state (shells attach their systems).
  std::vector<std::function<void(Runner&)>> onProcessStart;
  std::vector<std::function<void(Runner&)>> onProcessStop;

 private:
  void RunDueCommands();
  bool ReadScript(std::string& error);
  void CheckContent();
  bool PrepareRecording(std::string& error);
  // The end of the session so far goes into the recording (its dump included).
 public:
  void NoteRecordingEnd();
  const SessionRecording& recording() const { return recording_; }

 private:
  Options options_;
  pm::SaveFolderLock saveLock_;  // held across restarts; let go after everything below
  std::unique_ptr<pm::Engine> engine_;
  std::vector<ScriptLine> script_;
  size_t next_ = 0;
  ScriptCommand::Ticker ticker_;
  bool joystickTicker_ = false;
  std::FILE* dumpFile_ = nullptr;
  double nextDump_ = 0;  // game time of the next --dump-every line
  bool quit_ = false;
  std::string error_;
  int64_t clockCarry_ = -1;
  double timeCarry_ = 0;
  std::unique_ptr<Autoplay> bot_;
  SessionRecording recording_;
  bool replaying_ = false;
  class RecordedAdNetwork* replayAds_ = nullptr;  // the replay's advert network (owned by the services)
  long frame_ = 0;                                // engine frames since the run began
};

}  // namespace panmire
