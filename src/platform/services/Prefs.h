#pragma once
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace pm {

// The engine's key-value preferences store (typed get/set, has-key, flush).
class Prefs {
 public:
  virtual ~Prefs() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
  virtual float GetFloat(const std::string& key, float fallback = 0) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  // Writes pending changes to storage.
  virtual bool Save() = 0;
};

// In memory; also the base of the file-backed store.
class MemoryPrefs : public Prefs {
 public:
  bool HasKey(const std::string& key) const override { return data_.contains(key); }
  void DeleteKey(const std::string& key) override { data_.erase(key); }
  int GetInt(const std::string& key, int fallback) const override;
  float GetFloat(const std::string& key, float fallback) const override;
  std::string GetString(const std::string& key, const std::string& fallback) const override;
  void SetInt(const std::string& key, int value) override { data_[key] = value; }
  void SetFloat(const std::string& key, float value) override { data_[key] = value; }
  void SetString(const std::string& key, const std::string& value) override { data_[key] = value; }
  bool Save() override { return true; }

 protected:
  nlohmann::json data_ = nlohmann::json::object();
};

// One JSON file (prefs.json in the save folder), written atomically on Save.
// A file that cannot be read (not a JSON object, too large or too deep, not a
// regular file) is moved aside and the preferences start empty.
class FilePrefs : public MemoryPrefs {
 public:
  static constexpr size_t kMaxBytes = size_t{1} << 20;

  explicit FilePrefs(std::filesystem::path file);
  bool Save() override;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

}  // namespace pm
