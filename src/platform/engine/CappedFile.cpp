#include "platform/engine/CappedFile.h"

#include <system_error>
#include <utility>

namespace pm {

CappedFile::CappedFile(std::filesystem::path path, size_t limit) : path_(std::move(path)), limit_(limit) {
  if (Open() && size_ >= limit_) TurnOver();
}

CappedFile::~CappedFile() {
  if (file_) std::fclose(file_);
}

std::filesystem::path CappedFile::previousPath() const {
  return path_.parent_path() / (path_.stem().string() + ".prev" + path_.extension().string());
}

bool CappedFile::Open() {
  file_ = std::fopen(path_.c_str(), "ab");
  if (!file_) return false;
  std::error_code ec;
  auto size = std::filesystem::file_size(path_, ec);
  size_ = ec ? 0 : static_cast<size_t>(size);
  return true;
}

void CappedFile::TurnOver() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  std::filesystem::rename(path_, previousPath(), ec);
  // A file that cannot be moved is emptied instead: the cap matters more
  // than the older lines.
  if (ec) std::filesystem::resize_file(path_, 0, ec);
  Open();
}

bool CappedFile::Append(std::string_view text) {
  if (!file_ && !Open()) return false;
  if (size_ > 0 && size_ + text.size() > limit_) {
    TurnOver();
    if (!file_) return false;
  }
  size_t written = std::fwrite(text.data(), 1, text.size(), file_);
  size_ += written;
  bool ok = std::fflush(file_) == 0 && written == text.size();
  if (!ok) std::clearerr(file_);  // a full disk may have room again later
  return ok;
}

}  // namespace pm
