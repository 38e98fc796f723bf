/*
 * Reads typed fields out of prefab JSON objects and turns node paths into handles in a second
 * step. PrefabFields indexes an object's members, and PrefabReader looks a key up there, checks
 * its type, and either copies the value out or reports an error with the full field path. Simple
 * values are kept decoded in the entry, so reading the same field again skips the check and the
 * conversion. References are only recorded as PrefabDeferred entries while reading;
 * PrefabBuild::Resolve follows their paths later, so a path may name a node that does not exist
 * yet when the field is read.
 */
#include "platform/engine/Prefab.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/engine/PrefabBuild.h"

namespace pm {

using nlohmann::json;

// An empty path means `from` itself, a leading slash starts at the prefab root, and anything else
// is relative to `from`. "/A/B" becomes Find("A/B") on the root, and "/" alone becomes Find(""),
// which returns the root.
Node* ResolveNodePath(Node* from, Node* prefabRoot, const std::string& path) {
  if (path.empty()) return from;
  if (path[0] == '/') return prefabRoot ? prefabRoot->Find(std::string_view(path).substr(1)) : nullptr;
  return from ? from->Find(path) : nullptr;
}

// Builds the text from the outermost parent inwards by recursion. A negative index means none;
// part "." with name "items" and index 2 adds ".items[2]".
std::string PrefabWhere::Text() const {
  std::string text = parent ? parent->Text() : std::string();
  text += part;
  text += name;
  if (index >= 0) text += "[" + std::to_string(index) + "]";
  return text;
}

PrefabFields::PrefabFields(const json& j) : json_(&j) {
  if (!j.is_object()) return;
  entries_.reserve(j.size());
  // Entries point at the values inside `j`, so the JSON must outlive them unchanged. Its default
  // object type iterates in key order, which leaves entries_ sorted as the binary search in Find
  // requires.
  for (auto it = j.begin(); it != j.end(); ++it) entries_.push_back({it.key(), &it.value()});
}

const PrefabFields::Entry* PrefabFields::Find(std::string_view key) const {
  // Components ask for many fields, most of them absent, of objects of a
  // few keys: length and first letter rule out nearly every member.
  constexpr size_t kScanned = 16;
  if (entries_.size() <= kScanned) {
    // An empty key is tested before key[0] is read, so the first-letter shortcut never looks into
    // an empty string.
    for (const Entry& e : entries_)
      if (e.key.size() == key.size() && (key.empty() || (e.key[0] == key[0] && e.key == key))) return &e;
    return nullptr;
  }
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const Entry& e, std::string_view k) { return e.key < k; });
  return it != entries_.end() && it->key == key ? &*it : nullptr;
}

PrefabReader::PrefabReader(PrefabBuild& build, const PrefabFields& fields, Node* node, Node* prefabRoot,
                           const PrefabWhere& where)
    : build_(build), fields_(fields), node_(node), root_(prefabRoot), where_(where) {}

size_t PrefabReader::Size(std::string_view key) const {
  const Entry* e = fields_.Find(key);
  // An absent key counts as 0, and so does a JSON null; a plain value such as a number or a string
  // counts as 1, whatever the string's length.
  return e ? e->value->size() : 0;
}

std::string PrefabReader::FieldPath(std::string_view key) const {
  std::string path = where_.Text();
  path += '.';
  path += key;
  return path;
}

void PrefabReader::Error(const std::string& message) { build_.Error(where_.Text(), message); }

// Null covers two cases: an absent key, which is silent, and a value of the wrong type, which is
// reported. Either way the getters leave `out` alone, so a caller's default survives.
const PrefabFields::Entry* PrefabReader::Field(std::string_view key, bool (*ok)(const json&), const char* expected) {
  const Entry* e = fields_.Find(key);
  if (!e) return nullptr;
  if (!ok(*e->value)) {
    build_.Error(FieldPath(key), std::string("expected ") + expected + ", got " + e->value->dump());
    return nullptr;
  }
  return e;
}

static bool IsNum(const json& j) { return j.is_number(); }
// One digit already checked with isxdigit.
static int HexDigit(char c) {
  if (c <= '9') return c - '0';
  // Setting bit 0x20 lower-cases an ASCII letter: 'F' (0x46) becomes 'f' (0x66), which gives 5 +
  // 10 = 15.
  return (c | 0x20) - 'a' + 10;
}
static bool IsInt(const json& j) {
  // A float that holds a whole number passes too: 3.0 is accepted, while 3.5 is cut to 3 and no
  // longer compares equal.
  return j.is_number_integer() || (j.is_number() && j.get<double>() == static_cast<int>(j.get<double>()));
}
static bool IsBool(const json& j) { return j.is_boolean(); }
static bool IsStr(const json& j) { return j.is_string(); }
template <int N>
static bool IsVec(const json& j) {
  if (!j.is_array() || j.size() != N) return false;
  for (auto& e : j)
    if (!e.is_number()) return false;
  return true;
}
static bool IsColor(const json& j) {
  if (j.is_string()) {
    // Every digit is checked: a stray letter would otherwise throw while reading.
    const auto& s = j.get_ref<const std::string&>();
    return (s.size() == 7 || s.size() == 9) && s[0] == '#' && std::all_of(s.begin() + 1, s.end(), [](char c) {
             // isxdigit is undefined for negative values other than EOF, which a plain char can
             // hold for non-ASCII bytes, hence the cast.
             return std::isxdigit(static_cast<unsigned char>(c)) != 0;
           });
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
  for (auto& e : j)
    if (!e.is_number()) return false;
  return true;
}
static bool IsNumArray(const json& j) {
  if (!j.is_array()) return false;
  for (auto& e : j)
    if (!e.is_number()) return false;
  return true;
}
static bool IsStrArray(const json& j);
static bool IsStrArrayArray(const json& j) {
  if (!j.is_array()) return false;
  for (const auto& e : j)
    if (!IsStrArray(e)) return false;
  return true;
}
static bool IsStrArray(const json& j) {
  if (!j.is_array()) return false;
  for (auto& e : j)
    if (!e.is_string()) return false;
  return true;
}

// Decodes a field once per type and remembers in `as` what the entry holds. There is one storage
// for all types: reading [1, 2, 3] as Vec3 and then as Euler checks it again and overwrites the
// numbers with a quaternion. Callers must therefore copy `kept` out before the next read. A failed
// check leaves the earlier value and its tag as they were.
const PrefabFields::Entry* PrefabReader::Kept(std::string_view key, Entry::As as, bool (*ok)(const json&),
                                              const char* expected, void (*read)(const json&, const Entry&)) {
  const Entry* e = fields_.Find(key);
  if (!e || e->as == as) return e;
  if (!Field(key, ok, expected)) return nullptr;
  read(*e->value, *e);
  e->as = as;
  return e;
}

bool PrefabReader::Get(std::string_view key, bool& out) {
  const Entry* e = Kept(key, Entry::As::Bool, IsBool, "true or false",
                        [](const json& j, const Entry& k) { k.kept.b = j.get<bool>(); });
  if (e) out = e->kept.b;
  return e != nullptr;
}
bool PrefabReader::Get(std::string_view key, int& out) {
  const Entry* e = Kept(key, Entry::As::Int, IsInt, "an integer",
                        [](const json& j, const Entry& k) { k.kept.i = static_cast<int>(j.get<double>()); });
  if (e) out = e->kept.i;
  return e != nullptr;
}
bool PrefabReader::Get(std::string_view key, float& out) {
  const Entry* e = Kept(key, Entry::As::Float, IsNum, "a number",
                        [](const json& j, const Entry& k) { k.kept.f[0] = j.get<float>(); });
  if (e) out = e->kept.f[0];
  return e != nullptr;
}
bool PrefabReader::Get(std::string_view key, std::string& out) {
  const Entry* e = Field(key, IsStr, "a string");
  if (e) out = e->value->get_ref<const std::string&>();
  return e != nullptr;
}
bool PrefabReader::Get(std::string_view key, Vector2& out) {
  const Entry* e = Kept(key, Entry::As::Vec2, IsVec<2>, "[x, y]", [](const json& j, const Entry& k) {
    for (size_t i = 0; i < 2; ++i) k.kept.f[i] = j[i].get<float>();
  });
  if (e) out = {e->kept.f[0], e->kept.f[1]};
  return e != nullptr;
}
bool PrefabReader::Get(std::string_view key, Vector3& out) {
  const Entry* e = Kept(key, Entry::As::Vec3, IsVec<3>, "[x, y, z]", [](const json& j, const Entry& k) {
    for (size_t i = 0; i < 3; ++i) k.kept.f[i] = j[i].get<float>();
  });
  if (e) out = {e->kept.f[0], e->kept.f[1], e->kept.f[2]};
  return e != nullptr;
}
bool PrefabReader::Get(std::string_view key, Vector4& out) {
  const Entry* e = Kept(
      key, Entry::As::Vec4, IsColor, "a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)])",
      [](const json& j, const Entry& k) {
        Vector4 c;
        if (j.is_string()) {
          const auto& s = j.get_ref<const std::string&>();
          // Two digits make one channel from 0 to 1. "#ff8000" gives 255/255 = 1, 128/255 = about
          // 0.502 and 0, with alpha 1 as there is no fourth pair. Array colours are taken as
          // written, without dividing.
          auto hex = [&](size_t i) { return static_cast<float>(HexDigit(s[i]) * 16 + HexDigit(s[i + 1])) / 255.0f; };
          c = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        } else {
          c = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
        }
        for (int i = 0; i < 4; ++i) k.kept.f[i] = c[i];
      });
  if (e) out = {e->kept.f[0], e->kept.f[1], e->kept.f[2], e->kept.f[3]};
  return e != nullptr;
}
bool PrefabReader::Get(std::string_view key, std::vector<float>& out) {
  const Entry* e = Field(key, IsNumArray, "an array of numbers");
  if (e) out = e->value->get<std::vector<float>>();
  return e != nullptr;
}
bool PrefabReader::Get(std::string_view key, std::vector<int>& out) {
  const Entry* e = Field(key, IsNumArray, "an array of integers");
  if (e) {
    out.clear();
    for (auto& v : *e->value) out.push_back(static_cast<int>(v.get<double>()));
  }
  return e != nullptr;
}
bool PrefabReader::Get(std::string_view key, std::vector<std::string>& out) {
  const Entry* e = Field(key, IsStrArray, "an array of strings");
  if (e) out = e->value->get<std::vector<std::string>>();
  return e != nullptr;
}
bool PrefabReader::GetEuler(std::string_view key, Quaternion& out) {
  const Entry* e = Kept(key, Entry::As::Euler, IsVec<3>, "[x, y, z]", [](const json& j, const Entry& k) {
    // The quaternion is kept instead of the angles, so the sines and cosines are computed only on
    // the first read. The order w, x, y, z matches the constructor call below; [0, 90, 0] keeps
    // about 0.707, 0, 0.707, 0.
    Quaternion q = Quat::Euler(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    k.kept.f[0] = q.w;
    k.kept.f[1] = q.x;
    k.kept.f[2] = q.y;
    k.kept.f[3] = q.z;
  });
  if (e) out = Quaternion(e->kept.f[0], e->kept.f[1], e->kept.f[2], e->kept.f[3]);
  return e != nullptr;
}
// The result is the position in `names`, so that list must follow the order of the values the
// caller maps it to. The match is exact, including case, and `out` is untouched on failure.
bool PrefabReader::GetEnumIndex(std::string_view key, int& out, std::initializer_list<const char*> names) {
  const Entry* e = Field(key, IsStr, "a name");
  if (!e) return false;
  const auto& s = e->value->get_ref<const std::string&>();
  int i = 0;
  for (const char* n : names) {
    if (s == n) {
      out = i;
      return true;
    }
    ++i;
  }
  std::string all;
  for (const char* n : names) all += std::string(all.empty() ? "" : ", ") + n;
  build_.Error(FieldPath(key), "unknown name \"" + s + "\" (one of: " + all + ")");
  return false;
}

// Records pointers to the JSON value and to where_, not copies, so both must still be there when
// Resolve runs. The callers fill in the kind and its target at once, before another record is
// added.
PrefabDeferred& PrefabReader::Defer(std::string_view key, const Entry& e) {
  PrefabDeferred& d = build_.deferred.emplace_back();
  d.from = node_;
  d.root = root_;
  d.paths = e.value;
  d.file = build_.file;
  d.where = &where_;
  d.key = key;
  return d;
}

void PrefabReader::DeferRef(std::string_view key, std::function<bool(Node*)> assign) {
  const Entry* e = Field(
      key, [](const json& v) { return v.is_string() || v.is_null(); }, "a node path or null");
  // An explicit null is valid and means no reference: nothing is recorded and the target keeps its
  // value.
  if (!e || e->value->is_null()) return;
  PrefabDeferred& d = Defer(key, *e);
  d.kind = PrefabDeferred::Kind::One;
  d.one = std::move(assign);
}

void PrefabReader::DeferRefList(std::string_view key, const std::function<void(size_t)>& size,
                                std::function<bool(size_t, Node*)> assign) {
  const Entry* e = Field(key, IsStrArray, "an array of node paths");
  if (!e) return;
  // The target gets its slots now, because Resolve later assigns by index; an element that fails
  // to resolve keeps whatever `size` put there.
  size(e->value->size());
  PrefabDeferred& d = Defer(key, *e);
  d.kind = PrefabDeferred::Kind::List;
  d.each = std::move(assign);
}

void PrefabReader::NodeRef(std::string_view key, Handle<Node>& out) {
  // Holds `out` by reference until Resolve, so the object that owns the handle must neither move
  // nor die in between.
  DeferRef(key, [&out](Node* n) {
    out = n->handle();
    return true;
  });
}

void PrefabReader::NodeRefLists(std::string_view key, std::vector<std::vector<Handle<Node>>>& out) {
  const Entry* e = Field(key, IsStrArrayArray, "an array of arrays of node paths");
  if (!e) return;
  // Only the outer list is sized here; Resolve sizes each group when it reaches it, through the
  // stored pointer to `out`.
  out.assign(e->value->size(), {});
  PrefabDeferred& d = Defer(key, *e);
  d.kind = PrefabDeferred::Kind::Lists;
  d.lists = &out;
}

void PrefabReader::NodeRefList(std::string_view key, std::vector<Handle<Node>>& out) {
  DeferRefList(
      key, [&out](size_t c) { out.assign(c, Handle<Node>()); },
      [&out](size_t i, Node* n) {
        out[i] = n->handle();
        return true;
      });
}

// Needs no type checks of its own, since Field verified the JSON before the record was made.
// Failures are added to `errors` and the loops carry on, so one pass reports every bad path in a
// list.
bool PrefabBuild::Resolve(const Deferred& d) {
  // "<file>: <field path>", for the errors.
  auto where = [&d] { return std::string(d.file) + ": " + d.where->Text() + "." + std::string(d.key); };
  switch (d.kind) {
    case Deferred::Kind::One: {
      const std::string& path = d.paths->get_ref<const std::string&>();
      Node* target = ResolveNodePath(d.from, d.root, path);
      if (!target) {
        errors.push_back(where() + ": no node at path \"" + path + "\"");
        return false;
      }
      // The node exists, but the callback refused it, which gets its own message apart from a
      // wrong path.
      if (!d.one(target)) {
        errors.push_back(where() + ": node \"" + path + "\" lacks the referenced component");
        return false;
      }
      return true;
    }
    case Deferred::Kind::List: {
      bool ok = true;
      for (size_t i = 0; i < d.paths->size(); ++i) {
        const std::string& path = (*d.paths)[i].get_ref<const std::string&>();
        Node* target = ResolveNodePath(d.from, d.root, path);
        if (!target || !d.each(i, target)) {
          errors.push_back(where() + "[" + std::to_string(i) + "]: cannot resolve \"" + path + "\"");
          ok = false;
        }
      }
      return ok;
    }
    case Deferred::Kind::Lists: {
      bool ok = true;
      auto& out = *d.lists;
      for (size_t g = 0; g < d.paths->size(); ++g) {
        const json& group = (*d.paths)[g];
        // Every slot starts as an empty handle, so a path that fails leaves a gap and the later
        // handles keep their index.
        out[g].assign(group.size(), Handle<Node>());
        for (size_t i = 0; i < group.size(); ++i) {
          const std::string& path = group[i].get_ref<const std::string&>();
          if (Node* target = ResolveNodePath(d.from, d.root, path)) {
            out[g][i] = target->handle();
            continue;
          }
          errors.push_back(where() + "[" + std::to_string(g) + "][" + std::to_string(i) + "]: cannot resolve \"" +
                           path + "\"");
          ok = false;
        }
      }
      return ok;
    }
  }
  return false;
}

}  // namespace pm
