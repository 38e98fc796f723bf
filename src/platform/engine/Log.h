#pragma once
#include <cstddef>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// The engine log. Lines go to the sink; the default sink writes to stderr
// (errors and warnings) and, when a file is set, appends every line there.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  template <class... A>
  static void Debug(const A&... a) {
    Write(LogLevel::Debug, Join(a...));
  }
  template <class... A>
  static void Info(const A&... a) {
    Write(LogLevel::Info, Join(a...));
  }
  template <class... A>
  static void Warning(const A&... a) {
    Write(LogLevel::Warning, Join(a...));
  }
  template <class... A>
  static void Error(const A&... a) {
    Write(LogLevel::Error, Join(a...));
  }

  static void Write(LogLevel level, std::string_view line);
  // Returns the previous sink so callers (tests) can restore it.
  static Sink SetSink(Sink sink);
  static void SetMinLevel(LogLevel level);
  static void SetEnabled(bool on);
  static bool Enabled();
  // Appends every line to `path` as well ("" closes), keeping it under
  // `limit` bytes: older lines move to "<stem>.prev<ext>" (see CappedFile).
  static constexpr size_t kFileLimit = size_t{1} << 20;
  static void SetFile(const std::string& path, size_t limit = kFileLimit);
  static const char* LevelName(LogLevel level);
  // The arguments streamed into one string, as the level functions write them.
  template <class... A>
  static std::string Join(const A&... a) {
    std::ostringstream os;
    (os << ... << a);
    return os.str();
  }
};

// Captures log lines for the lifetime of the object (tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(std::string_view text, LogLevel atLeast = LogLevel::Debug) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  Log::Sink previous_;
};

}  // namespace pm
