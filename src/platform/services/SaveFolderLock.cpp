#include "platform/services/SaveFolderLock.h"

#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#define PANMIRE_FOLDER_LOCK 1
#endif

namespace pm {

SaveFolderLock::~SaveFolderLock() { Release(); }

#ifdef PANMIRE_FOLDER_LOCK

namespace {
// The holder's process id, as it wrote it ("" while it has not yet).
std::string HolderOf(int fd) {
  char buf[32] = {};
  ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  std::string text = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text.find_first_not_of("0123456789") == std::string::npos ? text : "";
}
}  // namespace

SaveFolderLock::Result SaveFolderLock::Acquire(const std::filesystem::path& folder, std::string& why) {
  Release();
  const std::filesystem::path file = folder / kFileName;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    why = std::string("cannot make ") + kFileName + ": " + std::strerror(errno);
    return Result::Failed;
  }
  // flock, not fcntl: a record lock would go when any descriptor of the file
  // closes, and is shared by the whole process.
  int r;
  while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
  if (r != 0) {
    int e = errno;
    why = e == EWOULDBLOCK ? HolderOf(fd) : std::string("cannot lock ") + kFileName + ": " + std::strerror(e);
    ::close(fd);
    return e == EWOULDBLOCK ? Result::InUse : Result::Failed;
  }
  // Who holds it, for the next process's message: the flock is the lock, not
  // this text, so a failed write costs only the process id in that message.
  std::string pid = std::to_string(::getpid()) + "\n";
  [[maybe_unused]] bool noted =
      ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
  fd_ = fd;
  return Result::Taken;
}

void SaveFolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor lets the flock go
  fd_ = -1;
}

#else

SaveFolderLock::Result SaveFolderLock::Acquire(const std::filesystem::path&, std::string& why) {
  why = "save folder locks are not available on this platform";
  return Result::Failed;
}
void SaveFolderLock::Release() { fd_ = -1; }

#endif

}  // namespace pm
