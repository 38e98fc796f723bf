#include "desktop/SystemBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/engine/Log.h"

extern char** environ;

namespace panmire {

bool OpenInSystemBrowser(const std::string& url) {
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0) {
    pm::Log::Error("SystemBrowser: xdg-open could not be started (", std::strerror(err), "); ", url, " is not opened");
    return false;
  }
  // xdg-open may wait for the browser: it is reaped aside, never by the game's loop.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  }).detach();
  return true;
}

}  // namespace panmire
