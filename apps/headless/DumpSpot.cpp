/*
 * Turns a slash-separated name such as machines/0/in into a position by walking down the JSON map
 * one word at a time. FindSpot splits the name, then lets each word either step into an object
 * member or narrow a list of candidates through Pick, until one entry is left whose spots are read
 * with the last word. A failure comes back as a sentence; an empty string means the spot was
 * found.
 */
#include "headless/DumpSpot.h"

#include <charconv>
#include <vector>

#include <nlohmann/json.hpp>

namespace panmire {

namespace {

using nlohmann::json;

// The views point into the characters of `name`, which must outlive them. A slash at the end adds
// no word, while a double slash inside gives an empty one.
std::vector<std::string_view> Words(std::string_view name) {
  std::vector<std::string_view> words;
  while (!name.empty()) {
    size_t slash = name.find('/');
    words.push_back(name.substr(0, slash));
    name = slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1);
  }
  return words;
}

// The whole word must be the number: "-1" passes, "1x" fails on the character left over, and a
// value too big for an int fails too.
bool Number(std::string_view word, int& n) {
  auto r = std::from_chars(word.data(), word.data() + word.size(), n);
  return r.ec == std::errc() && r.ptr == word.data() + word.size();
}

// Whether `entry` is the one `word` names: by its tag, kind or index.
bool Names(const json& entry, std::string_view word) {
  if (!entry.is_object()) return false;
  for (const char* key : {"tag", "kind"})
    if (auto it = entry.find(key); it != entry.end() && it->is_string() && it->get<std::string_view>() == word)
      return true;
  int n = 0;
  auto index = entry.find("index");
  return index != entry.end() && index->is_number_integer() && Number(word, n) && index->get<int>() == n;
}

// The entries of `list` that `word` names.
std::vector<const json*> Pick(const std::vector<const json*>& list, std::string_view word) {
  std::vector<const json*> picked;
  bool indexed = false;
  for (const json* e : list) {
    indexed |= e->is_object() && e->contains("index");
    if (Names(*e, word)) picked.push_back(e);
  }
  int n = 0;
  // Place in the list counts only when no entry has an index. Otherwise "0" in a list with indices
  // 1 and 2 would quietly pick index 1.
  if (picked.empty() && !indexed && Number(word, n) && n >= 0 && n < static_cast<int>(list.size()))
    picked.push_back(list[static_cast<size_t>(n)]);
  return picked;
}

}  // namespace

std::string FindSpot(const json& map, std::string_view name, pm::Vector3& at) {
  std::vector<std::string_view> words = Words(name);
  if (words.size() < 2 || (words.back() != "in" && words.back() != "out"))
    return "a spot is a station in the dump's map and \"in\" or \"out\" (machines/0/in), got \"" + std::string(name) +
           "\"";
  std::string where = "map";
  const json* entry = &map;
  std::vector<const json*> choices;  // while a list is being narrowed
  bool picked = false;               // the entry was picked from a list: more words may name it too
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    std::string_view word = words[i];
    // If "Unlock" alone already left one pad, a following "Desk" or "1" may still describe it and
    // must not be looked up as a member.
    if (picked && Names(*entry, word)) {
      where += "/" + std::string(word);
      continue;
    }
    picked = false;
    if (!choices.empty()) {
      std::vector<const json*> fit = Pick(choices, word);
      if (fit.empty()) return "no entry of " + where + " is \"" + std::string(word) + "\"";
      where += "/" + std::string(word);
      choices = std::move(fit);
      if (choices.size() == 1) {
        entry = choices.front();
        choices.clear();
        picked = true;
      }
      continue;
    }
    if (!entry->is_object() || !entry->contains(word))
      return where + " has no \"" + std::string(word) + "\" (" + std::string(name) + ")";
    entry = &(*entry)[std::string(word)];
    where += "/" + std::string(word);
    if (entry->is_array()) {
      if (entry->empty()) return where + " is empty";
      // Even a list of one needs a word to pick from it; otherwise `choices` stays filled and the
      // name is refused.
      for (const json& e : *entry) choices.push_back(&e);
      if (i + 2 == words.size()) break;  // the list itself is not a station
    }
  }
  if (!choices.empty())
    return where + " holds " + std::to_string(choices.size()) + " that fit: name one by its tag, kind or index";
  auto spots = entry->find("spots");
  if (!entry->is_object() || spots == entry->end()) return where + " is not a station with spots";
  const json& spot = (*spots)[std::string(words.back())];
  if (spot.is_null())
    return where + " has no \"" + std::string(words.back()) + "\" spot now (nothing to hand over that way)";
  if (!spot.is_array() || spot.size() != 3) return where + "/spots/" + std::string(words.back()) + " is not [x, y, z]";
  at = {spot[0].get<float>(), spot[1].get<float>(), spot[2].get<float>()};
  return "";
}

}  // namespace panmire
