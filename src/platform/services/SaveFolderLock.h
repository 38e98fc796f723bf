#pragma once
#include <filesystem>
#include <string>

namespace pm {

// One writer per save folder: an exclusive lock on "panmire.lock" in it,
// held while this object lives and let go by the system when the process
// ends, however it ends (a crash leaves no stale lock behind). Without it two
// processes stage saves through the same file names and overwrite each
// other's progress. A new process state in the same process (the runner's
// `restart`) keeps the lock it has.
//
// Native only: in the browser the page holds the tab's lock (Web Locks)
// before the saves are read.
class SaveFolderLock {
 public:
  static constexpr const char* kFileName = "panmire.lock";

  SaveFolderLock() = default;
  ~SaveFolderLock();
  SaveFolderLock(const SaveFolderLock&) = delete;
  SaveFolderLock& operator=(const SaveFolderLock&) = delete;

  enum class Result { Taken, InUse, Failed };
  // Takes the lock without waiting. InUse: another process holds it (`why`
  // is its process id, or "" when it has not written it yet). Failed: the
  // lock file cannot be made or locked (`why` says why, naming the file
  // but not the folder).
  Result Acquire(const std::filesystem::path& folder, std::string& why);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace pm
