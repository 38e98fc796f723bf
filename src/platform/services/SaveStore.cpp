#include "platform/services/SaveStore.h"

#include <atomic>
#include <chrono>

#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/JsonText.h"

namespace pm {

using nlohmann::json;

namespace {
std::optional<json> Find(const json& store, const std::string& key) {
  auto it = store.find(key);
  if (it == store.end()) return std::nullopt;
  return *it;
}
}  // namespace

uint64_t SaveStore::NextSerial() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

// ---------------------------------------------------------------- memory

bool MemorySaveStore::Save(const std::string& key, json value) {
  if (currentGood_) previous_ = data_;
  data_[key] = std::move(value);
  currentGood_ = true;
  return true;
}
std::optional<json> MemorySaveStore::Load(const std::string& key) const { return Find(data_, key); }
std::optional<json> MemorySaveStore::LoadPrevious(const std::string& key) const { return Find(previous_, key); }
std::string MemorySaveStore::Quarantine(const std::string& key, const std::string&) {
  ++quarantined;
  currentGood_ = false;
  return data_.contains(key) ? "memory" : "";
}

// ---------------------------------------------------------------- file

namespace {
long long SystemSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// A store file: one JSON object within the limits of a save.
JsonFileRead ReadStoreFile(const std::filesystem::path& f) {
  JsonLimits limits;
  limits.maxBytes = FileSaveStore::kMaxBytes;
  limits.maxItems = FileSaveStore::kMaxItems;
  JsonFileRead r = ReadJsonFile(f, limits);
  if (r.ok() && !r.value.is_object()) {
    r.status = FileReadStatus::BadJson;
    r.why = "not a JSON object";
  }
  return r;
}
}  // namespace

FileSaveStore::FileSaveStore(std::filesystem::path folder)
    : now(SystemSeconds),
      folder_(std::move(folder)),
      file_(folder_ / "save.json"),
      prevFile_(folder_ / "save.prev.json") {
  Open();
}

void FileSaveStore::Open() {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  std::filesystem::path tmp = file_;
  tmp += ".tmp";
  auto absent = [&ec](const std::filesystem::path& p) {
    return std::filesystem::symlink_status(p, ec).type() == std::filesystem::file_type::not_found;
  };
  // A crash between the two renames of a save leaves only the new temporary file.
  if (absent(file_) && !absent(tmp) && ReadStoreFile(tmp).ok()) std::filesystem::rename(tmp, file_, ec);

  JsonFileRead cur = ReadStoreFile(file_);
  JsonFileRead prev = ReadStoreFile(prevFile_);
  if (prev.ok()) {
    previousText_ = prev.value.dump();
  } else if (prev.status != FileReadStatus::Missing) {
    std::string why;
    auto aside = KeepAside(prevFile_, now(), &why);
    Log::Warning("SaveStore: the previous copy ", prevFile_.string(), " is ", prev.why, "; ",
                 aside.empty() ? "it could not be moved aside: " + why : "kept as " + aside.string());
  }
  if (cur.ok()) {
    data_ = std::move(cur.value);
    committedText_ = data_.dump();
    currentGood_ = true;
    return;
  }
  if (cur.status != FileReadStatus::Missing) {
    // Never lose a damaged store: move it out of the way, so no later save
    // mistakes it for a good copy.
    std::string why;
    auto aside = KeepAside(file_, now(), &why);
    Log::Error("SaveStore: ", file_.string(), " is ", cur.why, "; ",
               aside.empty() ? "it could not be moved aside: " + why : "kept as " + aside.string());
  }
  // Which copy to continue from is for the owner of each key to say.
  if (prev.ok())
    Log::Warning("SaveStore: ", file_.string(), cur.status == FileReadStatus::Missing ? " is missing" : " is unusable",
                 "; the previous good copy ", prevFile_.string(), " is kept");
}

bool FileSaveStore::Save(const std::string& key, json value) {
  texts_.erase(key);
  data_[key] = std::move(value);
  return Write();
}

bool FileSaveStore::SaveText(const std::string& key, std::string_view text) {
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.assign(text);  // in place: the text keeps its room
  } else {
    texts_.emplace(key, text);
    data_[key] = nullptr;
  }
  return Write();
}

void FileSaveStore::Delete(const std::string& key) {
  texts_.erase(key);
  data_.erase(key);
  Write();
}

void FileSaveStore::Compose(std::string& out) const {
  out.clear();
  if (texts_.empty()) {
    out = data_.dump();
    return;
  }
  out += '{';
  for (auto it = data_.begin(); it != data_.end(); ++it) {
    if (it != data_.begin()) out += ',';
    json_text::AppendString(out, it.key());
    out += ':';
    auto text = texts_.find(it.key());
    if (text != texts_.end())
      out += text->second;
    else
      out += it.value().dump();
  }
  out += '}';
}

bool FileSaveStore::Write() {
  std::string& text = spareText_;
  Compose(text);
  std::filesystem::path tmp = file_;
  tmp += ".tmp";
  std::error_code ec;
  if (beforeCommit && !beforeCommit(text)) {
    // Simulated crash: a partial temporary file, nothing renamed.
    WriteWholeFile(tmp, std::string_view(text).substr(0, text.size() / 2));
    lastError_ = "the write was interrupted";
    return false;
  }
  std::filesystem::create_directories(folder_, ec);
  // Write the new copy first; only then retire the current one.
  std::filesystem::path staged = tmp;
  staged += ".w";
  std::string why;
  // One of the two copies is always on storage: a save that retires a good
  // copy already forced there need not be forced itself (a killed app loses
  // nothing unforced; only power loss could, and then the previous copy
  // holds). The game saves every second, so this halves the syncs.
  bool durable = !(currentGood_ && currentDurable_);
  if (!WriteFileAtomically(staged, text, &why, durable)) {
    lastError_ = "cannot write " + tmp.string() + ": " + why;
    return false;
  }
  std::filesystem::rename(staged, tmp, ec);
  if (ec) {
    lastError_ = "cannot write " + tmp.string() + ": " + ec.message();
    return false;
  }
  // A current copy found damaged is simply replaced: the previous good copy stays.
  if (currentGood_ && std::filesystem::exists(file_, ec)) {
    std::filesystem::rename(file_, prevFile_, ec);
    if (ec) {
      Log::Error("SaveStore: cannot keep the previous copy: ", ec.message());
      ec.clear();
    } else {
      previousText_.swap(committedText_);
    }
  }
  std::filesystem::rename(tmp, file_, ec);
  if (ec) {
    lastError_ = "cannot commit " + file_.string() + ": " + ec.message();
    return false;
  }
  committedText_.swap(text);  // the old buffer is the next write's
  currentGood_ = true;
  currentDurable_ = durable;
  ++writes_;
  if (durable) ++durableWrites_;
  lastError_.clear();
  return true;
}

std::optional<json> FileSaveStore::Load(const std::string& key) const {
  auto text = texts_.find(key);
  if (text != texts_.end()) return json::parse(text->second);
  return Find(data_, key);
}

std::optional<json> FileSaveStore::LoadPrevious(const std::string& key) const {
  json previous = json::parse(previousText_, nullptr, false);
  if (previous.is_discarded() || !previous.is_object()) return std::nullopt;
  return Find(previous, key);
}

std::string FileSaveStore::Quarantine(const std::string& key, const std::string& why) {
  currentGood_ = false;
  std::optional<json> value = Load(key);
  if (!value) return "";
  auto aside = folder_ / (key + ".unreadable-" + std::to_string(now()) + ".json");
  std::string error;
  if (!WriteFileAtomically(aside, value->dump(1), &error)) {
    Log::Error("SaveStore: cannot keep the unreadable ", key, " at ", aside.string(), ": ", error);
    return "";
  }
  Log::Error("SaveStore: ", key, " could not be read (", why, "); kept as ", aside.string());
  return aside.string();
}

}  // namespace pm
