/*
 * Filters log lines by an on/off switch and a minimum level, then hands each to one sink: the
 * installed one, or the default that writes to stderr and an optional file. All settings live in
 * one shared state. LogCapture works by swapping its own sink in and putting the previous one
 * back.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <iostream>
#include <memory>

#include "platform/engine/CappedFile.h"

namespace pm {
namespace {
struct LogState {
  LogLevel minLevel = LogLevel::Debug;
  bool enabled = true;
  std::unique_ptr<CappedFile> file;
  std::string line;  // reused for each line written to the file
  Log::Sink sink;
};
// Built on first use, so logging works even from other static initialisers.
LogState& State() {
  static LogState s;
  return s;
}
void DefaultSink(LogLevel level, std::string_view line) {
  auto& s = State();
  if (level >= LogLevel::Warning) std::cerr << "[" << Log::LevelName(level) << "] " << line << "\n";
  if (s.file) {
    s.line.assign("[").append(Log::LevelName(level)).append("] ").append(line).append("\n");
    s.file->Append(s.line);
  }
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  auto& s = State();
  if (!s.enabled || level < s.minLevel) return;
  // An installed sink replaces the default entirely, so stderr and the file get nothing meanwhile.
  if (s.sink)
    s.sink(level, line);
  else
    DefaultSink(level, line);
}

Log::Sink Log::SetSink(Sink sink) {
  auto& s = State();
  Sink old = std::move(s.sink);
  s.sink = std::move(sink);
  return old;
}

void Log::SetMinLevel(LogLevel level) { State().minLevel = level; }
void Log::SetEnabled(bool on) { State().enabled = on; }
bool Log::Enabled() { return State().enabled; }

void Log::SetFile(const std::string& path, size_t limit) {
  auto& s = State();
  // The old file is closed before the new one opens, which matters when both have the same path.
  s.file.reset();
  if (!path.empty()) {
    s.file = std::make_unique<CappedFile>(path, limit);
    if (!s.file->open()) {
      s.file.reset();
      std::cerr << "[Warning] cannot open log file " << path << "\n";
    }
  }
}

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "Debug";
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
  }
  return "?";
}

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](LogLevel l, std::string_view t) { lines_.push_back({l, std::string(t)}); });
}

// Nested captures must end in reverse order, or an ended one's sink would be reinstalled.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view text, LogLevel atLeast) const {
  for (const auto& l : lines_)
    if (l.level >= atLeast && l.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace pm
