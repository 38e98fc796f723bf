#pragma once
#include <string>
#include <string_view>

#include "core/UserData.h"

// The progress record as a short text code a player copies on one device and
// pastes on another: "PANMIRE-<version>-" and the record's saved text, packed
// and in URL-safe base64, with a CRC-32 of that text. Reading refuses
// anything that is not a whole code of a version this build reads.
class ProgressCode {
 public:
  static constexpr int kVersion = 1;
  static constexpr std::string_view kPrefix = "PANMIRE-";

  // Why a code was refused; each has a localisation term the game shows.
  enum class Refusal { None, Empty, Foreign, Newer, Damaged, Unusable };
  static const char* TermOf(Refusal r);

  static std::string Make(const UserData& record);
  // Fills `out` (untouched unless the code is accepted) and answers None, or
  // answers why not. Whitespace anywhere in the code is ignored, so a code
  // broken over lines by a messenger still reads. `detail` says more for the log.
  static Refusal Read(std::string_view code, UserData& out, std::string* detail = nullptr);
};
