#include "platform/services/Prefs.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"

#if defined(__unix__) || defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace pm {

int MemoryPrefs::GetInt(const std::string& key, int fallback) const {
  auto it = data_.find(key);
  return it != data_.end() && it->is_number() ? it->get<int>() : fallback;
}
float MemoryPrefs::GetFloat(const std::string& key, float fallback) const {
  auto it = data_.find(key);
  return it != data_.end() && it->is_number() ? it->get<float>() : fallback;
}
std::string MemoryPrefs::GetString(const std::string& key, const std::string& fallback) const {
  auto it = data_.find(key);
  return it != data_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

FilePrefs::FilePrefs(std::filesystem::path file) : file_(std::move(file)) {
  std::ifstream in(file_);
  if (!in) return;
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = nlohmann::json::parse(ss.str(), nullptr, false);
  if (j.is_object()) {
    data_ = std::move(j);
  } else {
    Log::Error("Prefs: ", file_.string(), " is not a JSON object; starting with empty preferences");
  }
}

bool FilePrefs::Save() {
  if (!WriteFileAtomically(file_, data_.dump(1))) {
    Log::Error("Prefs: cannot write ", file_.string());
    return false;
  }
  return true;
}

bool WriteFileAtomically(const std::filesystem::path& file, const std::string& text) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path tmp = file;
  tmp += ".tmp";
#if defined(__unix__) || defined(__EMSCRIPTEN__)
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  size_t off = 0;
  while (off < text.size()) {
    ssize_t n = ::write(fd, text.data() + off, text.size() - off);
    if (n <= 0) {
      ::close(fd);
      std::filesystem::remove(tmp, ec);
      return false;
    }
    off += static_cast<size_t>(n);
  }
  ::fsync(fd);
  if (::close(fd) != 0) return false;
#else
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) return false;
  }
#endif
  std::filesystem::rename(tmp, file, ec);
  return !ec;
}

}  // namespace pm
