#include "platform/services/SaveStore.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/services/Prefs.h"

namespace pm {

using nlohmann::json;

// ---------------- memory

bool MemorySaveStore::Save(const std::string& key, const json& value) {
  previous_ = data_;
  data_[key] = value;
  return true;
}
std::optional<json> MemorySaveStore::Load(const std::string& key) const {
  auto it = data_.find(key);
  if (it == data_.end()) return std::nullopt;
  return *it;
}
std::optional<json> MemorySaveStore::LoadPrevious(const std::string& key) const {
  auto it = previous_.find(key);
  if (it == previous_.end()) return std::nullopt;
  return *it;
}
std::string MemorySaveStore::Quarantine(const std::string&, const std::string&) {
  ++quarantined;
  return "memory";
}

// ---------------- file

namespace {
long long NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

std::optional<json> FileSaveStore::ReadObject(const std::filesystem::path& f, std::string* why) {
  std::ifstream in(f, std::ios::binary);
  if (!in) {
    if (why) *why = "missing";
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  json j = json::parse(ss.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    if (why) *why = "not a JSON object";
    return std::nullopt;
  }
  return j;
}

FileSaveStore::FileSaveStore(std::filesystem::path folder)
    : folder_(std::move(folder)), file_(folder_ / "save.json"), prevFile_(folder_ / "save.prev.json"), now(NowSeconds) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  std::filesystem::path tmp = file_;
  tmp += ".tmp";
  // A crash between the two renames of a save leaves only the new temporary file.
  if (!std::filesystem::exists(file_) && std::filesystem::exists(tmp)) {
    if (ReadObject(tmp, nullptr)) std::filesystem::rename(tmp, file_, ec);
  }
  std::string why;
  if (auto cur = ReadObject(file_, &why)) {
    data_ = std::move(*cur);
  } else if (why != "missing") {
    // Never lose a damaged store: keep it aside, then fall back to the last good copy.
    auto aside = folder_ / ("save.unreadable-" + std::to_string(now()) + ".json");
    std::filesystem::copy_file(file_, aside, std::filesystem::copy_options::overwrite_existing, ec);
    Log::Error("SaveStore: ", file_.string(), " is ", why, "; kept as ", aside.string());
    if (auto prev = ReadObject(prevFile_, nullptr)) {
      data_ = std::move(*prev);
      Log::Warning("SaveStore: restored the previous good copy ", prevFile_.string());
    }
  }
  if (auto prev = ReadObject(prevFile_, nullptr)) previous_ = std::move(*prev);
}

bool FileSaveStore::Save(const std::string& key, const json& value) {
  data_[key] = value;
  return Write();
}

void FileSaveStore::Delete(const std::string& key) {
  data_.erase(key);
  Write();
}

bool FileSaveStore::Write() {
  std::string text = data_.dump();
  std::filesystem::path tmp = file_;
  tmp += ".tmp";
  std::error_code ec;
  if (beforeCommit && !beforeCommit(text)) {
    // Simulated crash: a partial temporary file, nothing renamed.
    std::ofstream(tmp, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
    return false;
  }
  std::filesystem::create_directories(folder_, ec);
  // Write the new copy first; only then retire the current one.
  if (!WriteFileAtomically(tmp.string() + ".w", text)) {
    Log::Error("SaveStore: cannot write ", tmp.string());
    return false;
  }
  std::filesystem::rename(tmp.string() + ".w", tmp, ec);
  if (ec) return false;
  if (std::filesystem::exists(file_)) {
    if (auto cur = ReadObject(file_, nullptr)) previous_ = std::move(*cur);
    std::filesystem::rename(file_, prevFile_, ec);
    if (ec) {
      Log::Error("SaveStore: cannot keep the previous copy: ", ec.message());
      ec.clear();
    }
  }
  std::filesystem::rename(tmp, file_, ec);
  if (ec) {
    Log::Error("SaveStore: cannot commit ", file_.string(), ": ", ec.message());
    return false;
  }
  return true;
}

std::optional<json> FileSaveStore::Load(const std::string& key) const {
  auto it = data_.find(key);
  if (it == data_.end()) return std::nullopt;
  return *it;
}

std::optional<json> FileSaveStore::LoadPrevious(const std::string& key) const {
  auto it = previous_.find(key);
  if (it == previous_.end()) return std::nullopt;
  return *it;
}

std::string FileSaveStore::Quarantine(const std::string& key, const std::string& why) {
  auto it = data_.find(key);
  if (it == data_.end()) return "";
  auto aside = folder_ / (key + ".unreadable-" + std::to_string(now()) + ".json");
  if (!WriteFileAtomically(aside, it->dump(1))) {
    Log::Error("SaveStore: cannot keep the unreadable ", key, " at ", aside.string());
    return "";
  }
  Log::Error("SaveStore: ", key, " could not be read (", why, "); kept as ", aside.string());
  return aside.string();
}

}  // namespace pm
