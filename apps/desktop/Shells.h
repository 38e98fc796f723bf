#pragma once

namespace panmire {
class Runner;
// Runs the mode the options ask for; returns the exit status.
int RunShell(Runner& runner);
}  // namespace panmire
