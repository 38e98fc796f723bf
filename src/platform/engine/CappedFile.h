#pragma once
// An append-only text file that stays under a size, for the log and the
// analytics lines in the save folder: left alone they grow for as long as the
// game runs, and a full disk makes every later save fail.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace pm {

// When an append would take the file past `limit` bytes, the file becomes
// "<stem>.prev<ext>" (replacing the one before) and a new file begins, so the
// newest `limit` bytes or more are always there and the pair never holds much
// more than twice the limit. A file already over the limit when opened is
// turned over at once.
class CappedFile {
 public:
  CappedFile(std::filesystem::path path, size_t limit);
  ~CappedFile();
  CappedFile(const CappedFile&) = delete;
  CappedFile& operator=(const CappedFile&) = delete;

  // False when the file could not be opened (appends then try again).
  bool open() const { return file_ != nullptr; }
  // Appends `text` (whole lines, so none is split between the two files) and
  // hands it to the system at once. False when any byte did not get there.
  bool Append(std::string_view text);
  const std::filesystem::path& path() const { return path_; }
  // Where the older lines go.
  std::filesystem::path previousPath() const;

 private:
  bool Open();
  void TurnOver();

  std::filesystem::path path_;
  size_t limit_;
  size_t size_ = 0;
  std::FILE* file_ = nullptr;
};

}  // namespace pm
