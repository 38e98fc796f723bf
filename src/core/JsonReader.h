#pragma once
#include <concepts>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

// Plain records are read from JSON objects field by field (JsonReader) and
// saved ones are written back (JsonWriter) by walking one field list:
//
//   template <class Self, class Visitor>
//   static void Fields(Self& d, Visitor& v) { v.Key("Coin", d.Coin); v.Opt("music", d.music); }
//
// Configuration records that are only read provide ReadFields(JsonReader&, T&).
//
// Only nlohmann's forward declarations are seen here: every question asked of
// a value is answered in JsonReader.cpp, so reading a record compiles none of
// nlohmann's templates. Writing (JsonWriter.h) needs the whole library.

// What went wrong while reading, each "json.path: what". Strict reading
// (content) makes every problem an error and carries on, so all of them are
// listed. Repairing reading (saves) lets a field that cannot be read keep its
// default and lists it as a repair; only fatal problems make the value
// unreadable.
class JsonProblems {
 public:
  enum class Mode { Strict, Repair };
  explicit JsonProblems(Mode mode = Mode::Strict) : mode_(mode) {}

  // A value that cannot be used as it stands.
  void Add(const std::string& where, const std::string& what);
  // Makes the whole document unreadable, in either mode.
  void Fatal(const std::string& where, const std::string& what);
  // Note of a value put right while repairing.
  void Repaired(const std::string& where, const std::string& what);
  // Whether a problem at `where` is put right rather than an error.
  bool repairing(const std::string& where) const;

  bool ok() const { return errors_.empty(); }
  size_t errorCount() const { return errors_.size(); }
  const std::vector<std::string>& errors() const { return errors_; }
  const std::vector<std::string>& repairs() const { return repairs_; }
  // The first error ("" when none).
  std::string first() const { return errors_.empty() ? std::string() : errors_.front(); }

  // While alive, a problem with the value at `where` itself (missing, wrong
  // type) is an error even when repairing; what is inside it is repaired as usual.
  class StrictScope {
   public:
    StrictScope(JsonProblems& p, const std::string& where) : p_(p) { p_.strictAt_.push_back(where); }
    ~StrictScope() { p_.strictAt_.pop_back(); }
    StrictScope(const StrictScope&) = delete;
    StrictScope& operator=(const StrictScope&) = delete;

   private:
    JsonProblems& p_;
  };

  static std::string Join(const std::string& where, const std::string& what) {
    return (where.empty() ? std::string("(top)") : where) + ": " + what;
  }

 private:
  Mode mode_;
  std::vector<std::string> strictAt_;
  std::vector<std::string> errors_;
  std::vector<std::string> repairs_;
};

// Rules a field's value keeps. Readers check them; writers ignore them.
struct NoRule {};
// A whole number within [min, max]; clamped when repairing.
struct InRange {
  int64_t min, max;
};
// A list of at most `n` entries; a longer one cannot come from the game, so
// the document is unreadable.
struct MaxItems {
  size_t n;
};

class JsonReader {
 public:
  JsonReader(const nlohmann::json& object, std::string path, JsonProblems& problems)
      : json_(object), path_(std::move(path)), problems_(problems) {}

  // A field the value is unreadable without (its type included).
  template <class T, class Rule = NoRule>
  bool Key(const char* key, T& out, const Rule& rule = {}) {
    return Field(key, out, Need::Key, rule);
  }
  // A field every readable object has; missing or unreadable, it is an error
  // (or, when repairing, keeps its default).
  template <class T, class Rule = NoRule>
  bool Core(const char* key, T& out, const Rule& rule = {}) {
    return Field(key, out, Need::Core, rule);
  }
  // A field that may be absent (added by later builds, or with a default).
  template <class T, class Rule = NoRule>
  bool Opt(const char* key, T& out, const Rule& rule = {}) {
    return Field(key, out, Need::Opt, rule);
  }

  bool Has(const char* key) const;
  void Fail(const std::string& where, const std::string& what) { problems_.Add(where, what); }
  std::string PathOf(const char* key) const { return Join(path_, key); }
  const std::string& path() const { return path_; }

  static std::string Join(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }

 private:
  enum class Need { Key, Core, Opt };
  template <class T, class Rule>
  bool Field(const char* key, T& out, Need need, const Rule& rule);
  // The field's value, or null (a missing Key or Core field is a problem).
  const nlohmann::json* Find(const char* key, const std::string& where, Need need);

  const nlohmann::json& json_;
  std::string path_;
  JsonProblems& problems_;
};

class JsonWriter;

// A record with one field list for reading and writing.
template <class T>
concept FieldListRecord = requires(T& t, const T& c, JsonReader& r, JsonWriter& w) {
  T::Fields(t, r);
  T::Fields(c, w);
};

template <FieldListRecord T>
void ReadFields(JsonReader& r, T& d) {
  T::Fields(d, r);
}
// nlohmann's conversion to a saved record (found by argument-dependent
// lookup; the one the other way is in JsonWriter.h).
template <FieldListRecord T>
void from_json(const nlohmann::json& j, T& d);

// Value readers, one overload per type; records provide ReadFields (or a
// field list), enumerations read by name provide their own overload. Each
// returns true when the value was read; on false `out` is left alone and the
// problem is in `problems`.
bool ReadJson(const nlohmann::json& v, const std::string& path, JsonProblems& problems, bool& out);
bool ReadJson(const nlohmann::json& v, const std::string& path, JsonProblems& problems, int& out);
bool ReadJson(const nlohmann::json& v, const std::string& path, JsonProblems& problems, int64_t& out);
bool ReadJson(const nlohmann::json& v, const std::string& path, JsonProblems& problems, float& out);
bool ReadJson(const nlohmann::json& v, const std::string& path, JsonProblems& problems, std::string& out);
bool ReadJson(const nlohmann::json& v, const std::string& path, JsonProblems& problems, pm::Vector2& out);

// What the readers below ask of a value.
namespace json_value {
bool IsNull(const nlohmann::json& v);
// An object; anything else is the problem "expected an object, got <type>".
bool ExpectObject(const nlohmann::json& v, const std::string& path, JsonProblems& problems);
// An array, its length in `size`; anything else is the problem.
bool ExpectArray(const nlohmann::json& v, const std::string& path, JsonProblems& problems, size_t& size);
const nlohmann::json& At(const nlohmann::json& array, size_t i);
// One of `names` (its index in `index`); anything else is the problem, which lists them.
bool ExpectName(const nlohmann::json& v, const std::string& path, JsonProblems& problems,
                std::span<const std::string_view> names, size_t& index);
}  // namespace json_value

template <class T>
concept JsonRecord = requires(JsonReader& r, T& t) {
  ReadFields(r, t);
};

template <JsonRecord T>
bool ReadJson(const nlohmann::json& v, const std::string& path, JsonProblems& problems, T& out) {
  if (!json_value::ExpectObject(v, path, problems)) return false;
  size_t before = problems.errorCount();
  JsonReader r(v, path, problems);
  ReadFields(r, out);
  return problems.errorCount() == before;
}

// A list reads entry by entry; an entry that cannot be read is an error, or
// when repairing keeps its default (so the other entries keep their places).
template <class T>
bool ReadJson(const nlohmann::json& v, const std::string& path, JsonProblems& problems, std::vector<T>& out) {
  size_t size;
  if (!json_value::ExpectArray(v, path, problems, size)) return false;
  size_t before = problems.errorCount();
  std::vector<T> items;
  items.reserve(size);
  for (size_t i = 0; i < size; ++i) {
    T item{};
    ReadJson(json_value::At(v, i), path + "[" + std::to_string(i) + "]", problems, item);
    items.push_back(std::move(item));
  }
  if (problems.errorCount() != before) return false;
  out = std::move(items);
  return true;
}

// null reads as "none".
template <class T>
bool ReadJson(const nlohmann::json& v, const std::string& path, JsonProblems& problems, std::optional<T>& out) {
  if (json_value::IsNull(v)) {
    out.reset();
    return true;
  }
  T value{};
  if (!ReadJson(v, path, problems, value)) return false;
  out = std::move(value);
  return true;
}

namespace json_rules {
inline bool Admit(const nlohmann::json&, const std::string&, JsonProblems&, const NoRule&) { return true; }
inline bool Admit(const nlohmann::json&, const std::string&, JsonProblems&, const InRange&) { return true; }
bool Admit(const nlohmann::json& v, const std::string& path, JsonProblems& problems, const MaxItems& rule);
template <class T>
void Apply(T&, const std::string&, JsonProblems&, const NoRule&) {}
template <class T>
void Apply(T&, const std::string&, JsonProblems&, const MaxItems&) {}
// Out of range: an error, or clamped when repairing (true when `value` changed).
bool Clamp(int64_t& value, const std::string& path, JsonProblems& problems, const InRange& rule);
template <std::integral T>
void Apply(T& value, const std::string& path, JsonProblems& problems, const InRange& rule) {
  int64_t v = value;
  if (Clamp(v, path, problems, rule)) value = static_cast<T>(v);
}
}  // namespace json_rules

template <class T, class Rule>
bool JsonReader::Field(const char* key, T& out, Need need, const Rule& rule) {
  std::string where = PathOf(key);
  const nlohmann::json* it = Find(key, where, need);
  if (!it) return false;
  if (!json_rules::Admit(*it, where, problems_, rule)) return false;
  size_t before = problems_.errorCount();
  {
    std::optional<JsonProblems::StrictScope> strict;
    if (need == Need::Key) strict.emplace(problems_, where);
    if (!ReadJson(*it, where, problems_, out)) return false;
  }
  json_rules::Apply(out, where, problems_, rule);
  return problems_.errorCount() == before;
}

// Reads a whole record from `j` strictly: "" when it reads (into `out`),
// else the first problem (`out` is left alone).
template <JsonRecord T>
std::string ReadRecord(const nlohmann::json& j, T& out, const std::string& rootPath = "") {
  JsonProblems problems;
  T value{};
  if (ReadJson(j, rootPath, problems, value)) out = std::move(value);
  return problems.first();
}

template <FieldListRecord T>
void from_json(const nlohmann::json& j, T& d) {
  // nlohmann's convention for a value that does not convert is an exception;
  // game code reads records with ReadRecord and never sees it.
  std::string error = ReadRecord(j, d);
  if (!error.empty()) throw std::invalid_argument(error);
}
