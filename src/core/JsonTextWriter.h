#pragma once
#include <algorithm>
#include <concepts>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/JsonReader.h"
#include "platform/services/JsonText.h"

// Writes a saved record straight to JSON text through its field list: the
// same text as dumping the record's nlohmann value (keys sorted, compact),
// without building that value. Kept between saves, it reuses its buffers.
class JsonTextWriter {
 public:
  template <FieldListRecord T>
  const std::string& Write(const T& record) {
    out_.clear();
    depth_ = 0;
    Object(record);
    return out_;
  }
  const std::string& text() const { return out_; }

  template <class T, class Rule = NoRule>
  void Key(const char* key, const T& value, const Rule& = {}) {
    Field(key, value);
  }
  template <class T, class Rule = NoRule>
  void Core(const char* key, const T& value, const Rule& = {}) {
    Field(key, value);
  }
  template <class T, class Rule = NoRule>
  void Opt(const char* key, const T& value, const Rule& = {}) {
    Field(key, value);
  }

 private:
  // A field's value as written in field-list order; put in key order once
  // the object is complete.
  struct Span {
    const char* key;
    size_t begin, end;
  };
  struct Level {
    std::vector<Span> fields;
    std::string scratch;
  };
  // A record's fields in key order, each key quoted with its colon: a field
  // list is the same every time, so this is worked out once per record type.
  struct KeyOrder {
    std::vector<size_t> index;
    std::vector<std::string> keys;
  };
  static KeyOrder MakeKeyOrder(const std::vector<Span>& fields) {
    KeyOrder order;
    order.index.resize(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) order.index[i] = i;
    std::sort(order.index.begin(), order.index.end(), [&fields](size_t a, size_t b) {
      return std::string_view(fields[a].key) < std::string_view(fields[b].key);
    });
    for (size_t i : order.index) {
      pm::json_text::AppendString(order.keys.emplace_back(), fields[i].key);
      order.keys.back() += ':';
    }
    return order;
  }

  template <class T>
  void Field(const char* key, const T& value) {
    size_t begin = out_.size();
    Value(value);
    levels_[depth_ - 1].fields.push_back({key, begin, out_.size()});
  }

  template <FieldListRecord T>
  void Object(const T& record) {
    if (levels_.size() <= depth_) levels_.emplace_back();
    levels_[depth_].fields.clear();
    ++depth_;
    size_t start = out_.size();
    T::Fields(record, *this);
    --depth_;
    static const KeyOrder order = MakeKeyOrder(levels_[depth_].fields);
    PutInOrder(levels_[depth_], start, order);
  }
  void PutInOrder(Level& level, size_t start, const KeyOrder& order) {
    if (order.index.size() != level.fields.size()) throw std::logic_error("a field list that changes length");
    level.scratch.assign(out_, start);
    out_.resize(start);
    out_ += '{';
    for (size_t i = 0; i < order.index.size(); ++i) {
      const Span& f = level.fields[order.index[i]];
      if (i) out_ += ',';
      out_ += order.keys[i];
      out_.append(level.scratch, f.begin - start, f.end - f.begin);
    }
    out_ += '}';
  }

  void Value(bool b) { pm::json_text::AppendBool(out_, b); }
  void Value(const std::string& s) { pm::json_text::AppendString(out_, s); }
  template <std::floating_point T>
  void Value(T x) {
    pm::json_text::AppendDouble(out_, static_cast<double>(x));
  }
  template <std::integral T>
  requires(!std::same_as<T, bool>) void Value(T n) {
    if constexpr (std::is_signed_v<T>)
      pm::json_text::AppendInt(out_, n);
    else
      pm::json_text::AppendUnsigned(out_, n);
  }
  template <class T>
  void Value(const std::optional<T>& value) {
    if (value)
      Value(*value);
    else
      out_ += "null";
  }
  template <class T>
  void Value(const std::vector<T>& list) {
    out_ += '[';
    bool first = true;
    for (const auto& item : list) {
      if (!first) out_ += ',';
      first = false;
      Value(static_cast<const T&>(item));
    }
    out_ += ']';
  }
  template <FieldListRecord T>
  void Value(const T& record) {
    Object(record);
  }

  std::string out_;
  std::vector<Level> levels_;
  size_t depth_ = 0;
};
