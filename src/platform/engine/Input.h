#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace pm {

enum class PointerPhase { Down, Move, Up };

// One raw pointer sample in screen pixels, origin at the bottom left.
struct PointerSample {
  PointerPhase phase;
  Vector2 position;
  int id = 0;
};

enum class Key { Up, Down, Left, Right, Count };

// Raw input of one engine: pointer samples queued by the shell (or a script)
// and consumed once per frame by the UI event system; keys; screen size.
class Input {
 public:
  void PushPointer(PointerPhase phase, Vector2 position, int id = 0);
  // Samples queued since the last TakePointerSamples.
  std::vector<PointerSample>& pendingPointer() { return pending_; }
  void ClearPointer() { pending_.clear(); }
  Vector2 mousePosition() const { return mouse_; }
  // The pointer position while the UI event system replays samples.
  void SetMousePosition(Vector2 p) { mouse_ = p; }
  bool pointerHeld() const { return held_; }

  // Typed text from the shell, UTF-8. '\b' deletes the character before the
  // caret, '\n' or '\r' ends editing. The UI event system hands it to the
  // focused input field; text nobody takes is dropped at the end of the frame.
  void PushText(const std::string& utf8) { text_ += utf8; }
  std::string& pendingText() { return text_; }

  void SetKey(Key k, bool down) { keys_[static_cast<int>(k)] = down; }
  bool GetKey(Key k) const { return keys_[static_cast<int>(k)]; }

  void SetScreenSize(int w, int h) {
    width_ = w;
    height_ = h;
  }
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

  // Screen pixels along each edge that a notch, rounded corners or the
  // system's bars may hide (the shell's; 0 where there are none).
  struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Insets&) const = default;
  };
  void SetSafeArea(const Insets& insets) { safe_ = insets; }
  const Insets& safeArea() const { return safe_; }

 private:
  std::vector<PointerSample> pending_;
  std::string text_;
  Vector2 mouse_{0, 0};
  bool held_ = false;
  bool keys_[static_cast<int>(Key::Count)] = {};
  int width_ = 540;
  int height_ = 960;
  Insets safe_;
};

// Screen size of the current engine, in pixels.
struct Screen {
  static int width();
  static int height();
};

}  // namespace pm
