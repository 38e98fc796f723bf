#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pm {

// The key-value save store: typed save, load and key test. Values are JSON.
// The store keeps the previous good copy of everything it holds: each save
// turns the current copy into the previous one, unless the current copy has
// been found damaged (Quarantine), so a damaged copy never replaces a good one.
// It writes what it is given: whether a save is due (the value changed) is
// for its owner to say, and so is which copy a key continues from when the
// current one cannot be used (the game: GameSet::SaveUserData, LoadUserData).
class SaveStore {
 public:
  virtual ~SaveStore() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  // Stores `value` and writes the store; false when the write failed (the
  // value is kept in memory and written with the next successful save). A
  // value passed as a temporary is moved in, not copied.
  virtual bool Save(const std::string& key, nlohmann::json value) = 0;
  // As Save, for a value given as the JSON text nlohmann's dump() would write
  // for it (one value, compact, keys sorted); the text is not checked.
  virtual bool SaveText(const std::string& key, std::string_view text) {
    return Save(key, nlohmann::json::parse(text));
  }
  // The stored value, or nothing when the key is absent or the current copy
  // could not be read at all.
  virtual std::optional<nlohmann::json> Load(const std::string& key) const = 0;
  // The value under `key` in the previous good copy of the store, if any.
  virtual std::optional<nlohmann::json> LoadPrevious(const std::string& key) const = 0;
  // The current value under `key` is missing or cannot be used: keeps a copy
  // of it beside the store (returns where, or "" when there is nothing to keep
  // or it could not be written), and the next save keeps the previous copy as
  // it is instead of replacing it with the current one.
  virtual std::string Quarantine(const std::string& key, const std::string& why) = 0;
  virtual void Delete(const std::string& key) = 0;
  // Why the last write failed; "" after a good one.
  virtual std::string lastError() const { return ""; }

  template <class T>
  bool SaveValue(const std::string& key, const T& v) {
    return Save(key, nlohmann::json(v));
  }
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
  // Tells stores apart: no later store has an earlier one's, even at the
  // same address.
  uint64_t serial() const { return serial_; }

 private:
  static uint64_t NextSerial();
  uint64_t serial_ = NextSerial();
};

class MemorySaveStore : public SaveStore {
 public:
  bool HasKey(const std::string& key) const override { return data_.contains(key); }
  bool Save(const std::string& key, nlohmann::json value) override;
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
  bool currentGood_ = true;
};

// One JSON file "save.json" in the save folder, written through a temporary
// file and a rename; the last good file is kept as "save.prev.json". A
// "save.json" that cannot be used (not JSON, too large, a FIFO, a link that
// leads nowhere or to itself) is moved aside as "save.unreadable-<time>.json"
// and the store holds no current copy: LoadPrevious still has the last good
// one, and the next save keeps it as the previous copy.
class FileSaveStore : public SaveStore {
 public:
  // Saves larger than this, or with a list longer than this, are damaged (a
  // real one is a few kilobytes; its longest list is the skins).
  static constexpr size_t kMaxBytes = size_t{4} << 20;
  static constexpr size_t kMaxItems = 10000;

  explicit FileSaveStore(std::filesystem::path folder);
  bool HasKey(const std::string& key) const override { return data_.contains(key); }
  bool Save(const std::string& key, nlohmann::json value) override;
  // Keeps the text as it is and writes it into the file as it stands: the
  // game's saves build no DOM.
  bool SaveText(const std::string& key, std::string_view text) override;
  std::optional<nlohmann::json> Load(const std::string& key) const override;
  std::optional<nlohmann::json> LoadPrevious(const std::string& key) const override;
  std::string Quarantine(const std::string& key, const std::string& why) override;
  void Delete(const std::string& key) override;
  std::string lastError() const override { return lastError_; }

  const std::filesystem::path& file() const { return file_; }
  const std::filesystem::path& previousFile() const { return prevFile_; }
  const std::filesystem::path& folder() const { return folder_; }
  // Fault injection for tests: called with the text about to be written;
  // returning false makes the write fail (after a partial temporary file).
  std::function<bool(const std::string&)> beforeCommit;
  // Saves written, and how many of them were forced to storage (see Write).
  int writes() const { return writes_; }
  int durableWrites() const { return durableWrites_; }
  // Clock used to name files kept aside (seconds).
  std::function<long long()> now;

 private:
  bool Write();
  void Open();
  // The store's text: data_'s own, with the values saved as text in place.
  void Compose(std::string& out) const;
  std::filesystem::path folder_, file_, prevFile_;
  // Every key; one saved as text holds null here and its text in texts_.
  nlohmann::json data_ = nlohmann::json::object();
  std::map<std::string, std::string, std::less<>> texts_;
  // What save.prev.json and save.json hold (the latter when it is good), as
  // written: the text moves from one to the other, and only the rare
  // LoadPrevious parses it.
  std::string previousText_ = "{}";
  std::string committedText_;
  std::string spareText_;        // the buffer the next write composes into
  bool currentGood_ = false;     // save.json may become the previous copy
  bool currentDurable_ = false;  // save.json was forced to storage by this store
  int writes_ = 0, durableWrites_ = 0;
  std::string lastError_;
};

}  // namespace pm
