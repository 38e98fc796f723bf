#pragma once
#include <functional>
#include <optional>
#include <string>

namespace pm {

// The device's clipboard (progress codes go through it). Without a shell's
// clipboard it keeps the text itself, which is what tests and headless runs
// see (the script command `clipboard TEXT` puts text there); a shell hands
// it the real one through `writeTo` and `readFrom`.
class Clipboard {
 public:
  using Answer = std::function<void(std::optional<std::string>)>;
  // Places `text`; false when the device refused it.
  bool SetText(const std::string& text);
  // Hands the clipboard's text to `done` on the main loop, never inside this
  // call (a browser may first ask the player); nothing when it is empty or
  // could not be read.
  void GetText(Answer done);

  std::string text;  // what the clipboard holds without a shell's
  std::function<bool(const std::string&)> writeTo;
  // Answers once, from anywhere on the main thread (GetText posts it on).
  std::function<void(Answer)> readFrom;
};

}  // namespace pm
