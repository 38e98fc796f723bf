#include "headless/Runner.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "characters/KeyboardJoystick.h"
#include "core/GameSet.h"
#include "core/SheetServiceSettings.h"
#include "game/GameScenes.h"
#include "headless/RecordedAdNetwork.h"
#include "headless/autoplay/Autoplay.h"
#include "platform/Registration.h"
#include "platform/engine/ContentFaults.h"
#include "platform/engine/DumpRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Files.h"
#include "platform/services/Localization.h"
#include "platform/services/SaveStore.h"
#include "platform/services/Services.h"

namespace panmire {

Runner::Runner(Options options) : options_(std::move(options)) { ScriptCommands::RegisterBuiltins(); }

Runner::~Runner() {
  // Finish normally stops the engine already; this covers a runner destroyed without it. The dump
  // file closes last, so that it is still open while the stop hooks run.
  if (engine_) StopProcessState();
  if (dumpFile_) std::fclose(dumpFile_);
}

bool Runner::ReadScript(std::string& error) {
  const std::string& name = options_.script;
  bool ok;
  if (name == "-") {
    ok = ParseScript(std::cin, script_, error);
  } else {
    std::error_code ec;
    // On some systems a folder opens as a stream without an error and only fails on reading, so it
    // is ruled out first to give a clear message.
    if (std::filesystem::is_directory(name, ec)) {
      error = "cannot read script \"" + name + "\": it is a folder";
      return false;
    }
    std::ifstream in(name);
    if (!in) {
      error = "cannot read script \"" + name + "\"";
      return false;
    }
    ok = ParseScript(in, script_, error);
  }
  if (!ok) return false;
  // Nothing would ever end the run.
  if (script_.empty()) {
    error = "script \"" + name + "\" has no commands (only blank lines and comments)";
    return false;
  }
  return true;
}

bool Runner::Prepare(std::string& error) {
  if (!options_.script.empty() && !ReadScript(error)) return false;
  if (!options_.assets.empty()) {
    if (!std::filesystem::exists(std::filesystem::path(options_.assets) / "config")) {
      error = "--assets \"" + options_.assets + "\" holds no config folder";
      return false;
    }
    pm::Resources::SetRoot(options_.assets);
  }
  if (!options_.remoteConfig.empty() && !std::filesystem::is_regular_file(options_.remoteConfig)) {
    error = "cannot read remote config \"" + options_.remoteConfig + "\"";
    return false;
  }
  std::string saveDir = options_.saveDir.empty() ? pm::Services::DefaultSaveDir().string() : options_.saveDir;
  std::error_code ec;
  std::filesystem::create_directories(saveDir, ec);
  if (ec || !std::filesystem::is_directory(saveDir)) {
    error = "cannot use save folder \"" + saveDir + "\"";
    return false;
  }
  std::string why;
#ifndef __EMSCRIPTEN__
  // Before anything in the folder is touched: a second process must leave
  // the first one's saves, log and dump alone. (In the browser the page holds
  // the tab's lock before the saves are read.)
  switch (saveLock_.Acquire(saveDir, why)) {
    case pm::SaveFolderLock::Result::Taken: break;
    case pm::SaveFolderLock::Result::InUse:
      error = "save folder \"" + saveDir + "\" is in use by another panmire" +
              (why.empty() ? "" : " (process " + why + ")") +
              ": one process at a time may write it; close that one or choose another --save-dir";
      return false;
    case pm::SaveFolderLock::Result::Failed:
      error = "cannot write in save folder \"" + saveDir + "\": " + why;
      return false;
  }
#endif
  // Progress that cannot be written is lost: find out now, not at the first save.
  auto probe = std::filesystem::path(saveDir) / ".panmire-write-check";
  if (!pm::WriteWholeFile(probe, "ok\n", &why)) {
    error = "cannot write in save folder \"" + saveDir + "\": " + why;
    return false;
  }
  std::filesystem::remove(probe, ec);
  if (!options_.dump.empty()) {
    dumpFile_ = std::fopen(options_.dump.c_str(), "w");
    if (!dumpFile_) {
      error = "cannot write dump file \"" + options_.dump + "\": " + std::strerror(errno);
      return false;
    }
  }
  options_.saveDir = saveDir;
  SheetServiceSettings::SetServiceAddress(options_.sheetUrl);
  if (!PrepareRecording(error)) return false;
  pm::Log::SetFile((std::filesystem::path(saveDir) / "panmire.log").string());
  if (options_.autoplay) bot_ = std::make_unique<Autoplay>();
  return true;
}

pm::Language Runner::DeviceLanguage() const {
  if (!options_.lang.empty()) return options_.lang == "zh" ? pm::Language::Chinese : pm::Language::English;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v) return pm::Localization::FromLocaleName(v);
  return pm::Language::English;
}

namespace {
std::optional<std::string> ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

bool Runner::PrepareRecording(std::string& error) {
  const std::filesystem::path dir = options_.saveDir;
  if (!options_.replay.empty()) {
    if (!options_.record.empty() || !options_.script.empty() || options_.autoplay) {
      error = "--replay plays the recorded input alone: no --record, --script or --autoplay beside it";
      return false;
    }
    if (!recording_.Read(options_.replay, error)) return false;
    std::error_code ec;
    // A replay must never overwrite a player's progress.
    for (const char* name : {"save.json", "save.prev.json", "prefs.json"})
      if (std::filesystem::exists(dir / name, ec)) {
        error = "--replay needs a save folder without saves; \"" + (dir / name).string() + "\" is there";
        return false;
      }
    const SessionRecording::Start& start = recording_.start();
    std::string why;
    if ((start.save && !pm::WriteWholeFile(dir / "save.json", *start.save, &why)) ||
        (start.prefs && !pm::WriteWholeFile(dir / "prefs.json", *start.prefs, &why))) {
      error = "cannot write the recording's start into \"" + dir.string() + "\": " + why;
      return false;
    }
    options_.seed = start.seed;
    options_.clock = start.clock;
    options_.lang = start.lang;
    options_.width = start.width;
    options_.height = start.height;
    options_.screenLayout = start.layout;
    options_.ads = start.ads;
    options_.store = start.store;
    replaying_ = true;
    return true;
  }
  if (options_.record.empty()) return true;
  // The device clock follows game time, so a replay meets the same times.
  if (!options_.clock) options_.clock = static_cast<int64_t>(std::time(nullptr));
  SessionRecording::Start start;
  start.seed = options_.seed;
  start.clock = *options_.clock;
  start.lang = DeviceLanguage() == pm::Language::Chinese ? "zh" : "en";
  start.width = options_.width;
  start.height = options_.height;
  start.layout = options_.mode != Mode::Headless || options_.screenLayout;
  start.ads = options_.ads;
  start.store = options_.store;
  start.save = ReadText(dir / "save.json");
  start.prefs = ReadText(dir / "prefs.json");
  return recording_.Open(options_.record, start, error);
}

void Runner::NoteRecordingEnd() {
  if (recording_.recording() && engine_) recording_.NoteEnd(frame_, pm::DumpRegistry::Build("end").dump());
}

void Runner::StartProcessState() {
  pm::Services::InstallFiles(options_.saveDir);
  // The options were checked when parsed.
  pm::Services::ConfigureStandIns(options_.ads, options_.store, options_.remoteConfig);
  if (auto* ads = pm::Services::standInAds(); ads && options_.adSeconds) ads->watchSeconds = *options_.adSeconds;
  // Runs on a virtual clock take every answer the frame after its request, so they repeat.
  pm::Services::ConfigureOnline(options_.remoteUrl, options_.analyticsUrl, options_.saveDir,
                                options_.mode != Mode::Window);
  auto& svc = pm::Services::Get();
  if (clockCarry_ >= 0) {
    svc.clock = std::make_unique<pm::ManualClock>(clockCarry_, true);
  } else if (options_.clock) {
    svc.clock = std::make_unique<pm::ManualClock>(*options_.clock, true);
  } else if (options_.mode != Mode::Window && svc.clock) {
    // Runs without a window go as fast as the machine allows: the device
    // clock follows their game time from now, or a boost of three minutes
    // would outlast a whole simulated afternoon.
    svc.clock = std::make_unique<pm::ManualClock>(svc.clock->UtcNowSeconds(), true, svc.clock->LocalOffsetSeconds());
  }
  pm::Random::InitState(options_.seed);
  engine_ = std::make_unique<pm::Engine>();
  engine_->input().SetScreenSize(options_.width, options_.height);
  engine_->SetDrawing(options_.mode != Mode::Headless);
  engine_->SetScreenLayout(options_.screenLayout);
  // The clock follows this engine's game time from now on.
  if (auto* m = dynamic_cast<pm::ManualClock*>(svc.clock.get())) m->Set(m->UtcNowSeconds());
  svc.localization->Load();
  svc.localization->deviceLanguage = DeviceLanguage();
  svc.localization->SetLanguage(pm::Localization::Chosen(svc.prefs.get(), svc.localization->deviceLanguage));
  pm::RegisterPlatformComponents();
  RegisterGameComponents();
  RegisterGameScenes(engine_->scenes());
  engine_->GetSystem<KeyboardJoystick>();
  if (recording_.recording())
    svc.sessionDownload.offer = [this] {
      NoteRecordingEnd();
      pm::Log::Info("Runner: the session so far is recorded in ", options_.record);
      return true;
    };
  for (auto& hook : onProcessStart) hook(*this);
  // The advert network answers in its own time (the page's provider): its
  // answers are part of a recorded session, and a replay gives them back.
  if (replaying_) {
    auto network = std::make_unique<RecordedAdNetwork>();
    replayAds_ = network.get();
    svc.adNetwork = std::move(network);
  } else if (recording_.recording() && svc.adNetwork) {
    svc.adNetwork = std::make_unique<RecordedAdNetwork>(std::move(svc.adNetwork), [this](pm::AdKind k, pm::AdEvent e) {
      recording_.NoteAdvert(frame_ - 1, static_cast<int>(k), static_cast<int>(e));
    });
  }
  engine_->scenes().LoadSceneNow("Load");
}

void Runner::StopProcessState() {
  // The hooks run first, while the engine and services still exist.
  for (auto& hook : onProcessStop) hook(*this);
  // Has to be read before the reset below. Existing() can give null, in which case there is no
  // failed save to report.
  if (GameSet* g = GameSet::Existing(); g && g->lastSaveFailed()) {
    auto* store = pm::Services::Get().saveStore.get();
    Fail("the progress could not be saved in \"" + options_.saveDir + "\"" +
         (store && !store->lastError().empty() ? ": " + store->lastError() : ""));
  }
  if (auto* c = pm::Services::Get().clock.get()) {
    // Only a manual clock is carried over; a clock of another kind leaves clockCarry_ as it was.
    if (dynamic_cast<pm::ManualClock*>(c)) clockCarry_ = c->UtcNowSeconds();
  }
  // Read before the engine goes. After 120 seconds, a restart and 30 more, playTime gives 150
  // although the new engine says 30.
  timeCarry_ += engine_->time().time;
  engine_.reset();
  nextDump_ = 0;  // a fresh process starts its game time again
  pm::ProcessState::Reset();
}

void Runner::Restart() {
  // A new process: everything but the save folder (and the device clock) is forgotten.
  recording_.NoteRestart(frame_);
  StopProcessState();
  StartProcessState();
}

float Runner::frameInterval() const {
  return engine_ ? engine_->FrameInterval() : 1.0f / static_cast<float>(pm::Time::kTargetFrameRate);
}

pm::Vector2 Runner::ScriptToScreen(float x, float y) const {
  // Scripts measure y from the top and the screen from the bottom: with a height of 960, y = 100
  // becomes 860. Needs a running engine.
  return {x, static_cast<float>(engine_->input().screenHeight()) - y};
}

double Runner::playTime() const { return timeCarry_ + (engine_ ? engine_->time().time : 0.0); }

void Runner::WriteDump(const std::string& label, const std::function<void(nlohmann::json&)>& add) {
  nlohmann::json dump = pm::DumpRegistry::Build(label);
  if (bot_) dump["autoplay"] = bot_->summary().Json();
  if (add) add(dump);
  std::string line = dump.dump() + "\n";
  std::FILE* out = dumpFile_ ? dumpFile_ : stdout;
  errno = 0;
  bool ok = std::fwrite(line.data(), 1, line.size(), out) == line.size();
  ok = std::fflush(out) == 0 && ok;
  if (!ok)
    Fail("cannot write the dump to " + (dumpFile_ ? "\"" + options_.dump + "\"" : std::string("standard output")) +
         (errno ? std::string(": ") + std::strerror(errno) : ""));
}

void Runner::CheckContent() {
  const auto& faults = pm::ContentFaults::All();
  if (faults.empty()) return;
  // With three faults the message quotes the first and adds "(and 2 more in the log)".
  std::string more = faults.size() > 1 ? " (and " + std::to_string(faults.size() - 1) + " more in the log)" : "";
  Fail("broken content: " + faults.front() + more);
}

void Runner::RunDueCommands() {
  // Runs commands back to back within one frame until one has to wait, the script ends or
  // something fails. A command waits by leaving a function in ticker_, which is called once a
  // frame and returns true while it needs more frames.
  while (!quit_ && error_.empty()) {
    if (ticker_) {
      if (ticker_()) return;  // still waiting: let a frame run
      ticker_ = nullptr;
      joystickTicker_ = false;
      if (!error_.empty()) return;  // the command failed while it ran
    }
    if (next_ >= script_.size()) return;
    // Moves on before the command runs, so a command that waits is not started again when its
    // ticker finishes.
    const ScriptLine& line = script_[next_++];
    const ScriptCommand* cmd = ScriptCommands::Find(line.command);
    std::string err = cmd->run(line.args, *this, ticker_);
    joystickTicker_ = ticker_ && cmd->takesJoystick;
    // The bot's finger comes off before the command's finger goes down.
    if (joystickTicker_ && bot_) bot_->Pause();
    if (!err.empty()) {
      error_ = "script line " + std::to_string(line.number) + " (" + line.command + "): " + err;
      return;
    }
  }
}

bool Runner::Frame(float dt) {
  CheckContent();
  if (replaying_ && frame_ >= recording_.endFrame()) {
    WriteDump("end");
    return false;
  }
  RunDueCommands();
  if (quit_ || !error_.empty()) return false;
  if (options_.dumpEvery && engine_->time().time + 1e-9 >= nextDump_) {
    WriteDump("every");
    nextDump_ += *options_.dumpEvery;
  }
  if (options_.until && engine_->time().time + 1e-9 >= *options_.until) return false;
  // A script command that steers has the joystick while it runs.
  if (bot_ && !joystickTicker_) bot_->Frame(*engine_, dt, playTime());
  if (replaying_) {
    if (const SessionRecording::FrameInput* in = recording_.InputFor(frame_)) {
      if (in->restart) {
        StopProcessState();
        StartProcessState();
      }
      SessionRecording::Apply(*in, engine_->input());
      if (replayAds_) replayAds_->Replay(in->adverts);
    }
  } else {
    recording_.Note(frame_, engine_->input());
  }
  ++frame_;
  engine_->Frame(dt);
  CheckContent();
  return error_.empty();
}

int Runner::RunHeadless() {
  const bool scripted = !script_.empty();
  if (!scripted && !options_.until && !replaying_)
    std::cerr << "panmire: headless with no --script and no --until: the game runs until it is stopped (Ctrl-C)\n";
  while (Frame(frameInterval())) {
    // A scripted run ends with its script unless --until asks for more.
    if (scripted && scriptDone() && !options_.until) break;
  }
  return Finish();
}

int Runner::Finish() {
  // The bot's run ends with its state in the dump file (standard output keeps only what scripts dump).
  if (bot_ && engine_ && !options_.dump.empty()) WriteDump("autoplay");
  NoteRecordingEnd();
  recording_.Close();
  if (engine_) StopProcessState();
  if (bot_) std::cerr << bot_->summary().Text();
  // Standard output may be a full disk or a closed pipe: lines lost there are a failure.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) Fail("cannot write to standard output");
  if (error_.empty()) return 0;
  std::cerr << "panmire: " << error_ << "\n";
  return 2;
}

}  // namespace panmire
