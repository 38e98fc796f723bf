#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace pm {

// The key-value save store: typed save, load and key test. Values are JSON.
class SaveStore {
 public:
  virtual ~SaveStore() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  // Stores `value` and writes the store; false when the write failed (the
  // value is kept in memory and written with the next successful save).
  virtual bool Save(const std::string& key, const nlohmann::json& value) = 0;
  // The stored value, or nothing when the key is absent.
  virtual std::optional<nlohmann::json> Load(const std::string& key) const = 0;
  // The value under `key` in the previous good copy of the store, if any.
  virtual std::optional<nlohmann::json> LoadPrevious(const std::string& key) const = 0;
  // Keeps a copy of an unreadable value beside the store; returns where (or "").
  virtual std::string Quarantine(const std::string& key, const std::string& why) = 0;
  virtual void Delete(const std::string& key) = 0;

  template <class T>
  bool SaveValue(const std::string& key, const T& v) { return Save(key, nlohmann::json(v)); }
  template <class T>
  bool LoadValue(const std::string& key, T& out) const {
    auto j = Load(key);
    if (!j) return false;
    try {
      out = j->get<T>();
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
};

class MemorySaveStore : public SaveStore {
 public:
  bool HasKey(const std::string& key) const override { return data_.contains(key); }
  bool Save(const std::string& key, const nlohmann::json& value) override;
  std::optional<nlohmann::json> Load(const std::string& key) const override;
  std::optional<nlohmann::json> LoadPrevious(const std::string& key) const override;
  std::string Quarantine(const std::string& key, const std::string& why) override;
  void Delete(const std::string& key) override { data_.erase(key); }
  // Tests: what the "disk" holds.
  nlohmann::json& raw() { return data_; }
  nlohmann::json& rawPrevious() { return previous_; }
  int quarantined = 0;

 private:
  nlohmann::json data_ = nlohmann::json::object();
  nlohmann::json previous_ = nlohmann::json::object();
};

// One JSON file "save.json" in the save folder, written through a temporary
// file and a rename; the last good file is kept as "save.prev.json".
class FileSaveStore : public SaveStore {
 public:
  explicit FileSaveStore(std::filesystem::path folder);
  bool HasKey(const std::string& key) const override { return data_.contains(key); }
  bool Save(const std::string& key, const nlohmann::json& value) override;
  std::optional<nlohmann::json> Load(const std::string& key) const override;
  std::optional<nlohmann::json> LoadPrevious(const std::string& key) const override;
  std::string Quarantine(const std::string& key, const std::string& why) override;
  void Delete(const std::string& key) override;

  const std::filesystem::path& file() const { return file_; }
  const std::filesystem::path& previousFile() const { return prevFile_; }
  const std::filesystem::path& folder() const { return folder_; }
  // Fault injection for tests: called with the text about to be written;
  // returning false makes the write fail (after a partial temporary file).
  std::function<bool(const std::string&)> beforeCommit;

 private:
  std::filesystem::path folder_, file_, prevFile_;

 public:
  // Clock used to name files kept aside (seconds).
  std::function<long long()> now;

 private:
  bool Write();
  static std::optional<nlohmann::json> ReadObject(const std::filesystem::path& f, std::string* why);
  nlohmann::json data_ = nlohmann::json::object();
  nlohmann::json previous_ = nlohmann::json::object();
};

}  // namespace pm
