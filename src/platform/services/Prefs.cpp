/*
 * Serves typed preferences from one JSON object in memory, which FilePrefs fills from disk once,
 * in its constructor, and writes back only when Save is called. A value of the wrong type reads as
 * the fallback, just as an absent one does.
 */
#include "platform/services/Prefs.h"

#include <ctime>

#include "platform/engine/Log.h"
#include "platform/services/Files.h"

namespace pm {

int MemoryPrefs::GetInt(const std::string& key, int fallback) const {
  auto it = data_.find(key);
  // Integers and floats convert to each other: a stored 2.7 reads as 2 here, while the string "5"
  // gives the fallback.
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
  JsonLimits limits;
  limits.maxBytes = kMaxBytes;
  limits.maxDepth = 8;
  JsonFileRead r = ReadJsonFile(file_, limits);
  if (r.ok() && r.value.is_object()) {
    data_ = std::move(r.value);
    return;
  }
  // No file yet is an ordinary first start, so nothing is logged or moved.
  if (r.status == FileReadStatus::Missing) return;
  // The file parsed, so the reader left no reason for the log line below.
  if (r.ok()) r.why = "not a JSON object";
  std::string why;
  auto aside = KeepAside(file_, static_cast<long long>(std::time(nullptr)), &why);
  Log::Error("Prefs: ", file_.string(), " is ", r.why, "; starting with empty preferences (",
             aside.empty() ? "it could not be moved aside: " + why : "kept as " + aside.string(), ")");
}

bool FilePrefs::Save() {
  std::string why;
  if (!WriteFileAtomically(file_, data_.dump(1), &why)) {
    Log::Error("Prefs: cannot write ", file_.string(), ": ", why);
    return false;
  }
  return true;
}

}  // namespace pm
