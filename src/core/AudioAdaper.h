#pragma once
#include "platform/audio/Audio.h"

// Pause helpers over the global audio listener (the game itself does not call them).
class AudioAdaper {
 public:
  static void Pause() { pm::Audio::SetListenerPaused(true); }
  static void Reset() { pm::Audio::SetListenerPaused(false); }
  static void SetGameSound() { pm::Audio::SetListenerPaused(false); }
};
