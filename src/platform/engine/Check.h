#pragma once
// Misuse checks. An engine call that cannot do what was asked (a parent that
// would make a cycle, an insert into a tween that is no sequence, no engine
// at all) refuses and says what to do instead, once per site.
#include <string>

#include "platform/engine/Log.h"

namespace pm {

class Check {
 public:
  // Logs "<message> (refused at <file>:<line>)" as an error the first time
  // this site fails since the last ProcessState::Reset; returns false.
  static bool Fail(const char* file, int line, const std::string& message);
  // Failures since the last reset, reported or not (tests).
  static int failures();
};

}  // namespace pm

// `ok`, or false after reporting the misuse (see Check::Fail):
//   if (!PM_CHECK(!cycle, "Node::SetParent: would make a cycle: detach the node first")) return;
// The message is only built when the check fails.
#define PM_CHECK(ok, ...) (static_cast<bool>(ok) || ::pm::Check::Fail(__FILE__, __LINE__, ::pm::Log::Join(__VA_ARGS__)))
