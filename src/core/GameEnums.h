/*
 * Ties the game's enumerations to their names, so values can be written as text and read back.
 * EnumNames holds one list per enumeration, and a name's position in it is the value. EnumName and
 * EnumNameView index the list; EnumFromName and ReadJson turn a found position back into a value.
 * Values must therefore run from 0 without gaps, in the same order as the names.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/JsonReader.h"

// The game's enumerations. Their values are fixed: they appear in saved data
// and in the configuration asset (which names them).

enum class AllGoodsKind : int32_t {
  box = 0,
  bigDumpling = 1,
  smallDumpling = 2,
  bigSteamed = 3,
  smallSteamed = 4,
  wheat = 5,
  chicken = 6,
  KFC = 7,
  Sushi = 8,
  Cake = 9,
  MilkTea = 10,
  Sandwich = 11,
  Beer = 12,
  Coke = 13,
  Juice = 14,
  Orange = 15,
  Fish = 16,
  Noodles = 17,
  // A new kind goes after this one, with its name added at the end of the matching list. Inserting
  // it earlier would renumber the kinds that saved data already holds.
  Milk = 18,
};

enum class AllMachineKind : int32_t {
  BigDumpling_Machine = 0,
  Juice_Machine = 1,
  KFC_Machine = 2,
  Noodles_Machine = 3,
  Sushi_Machine = 4,
  Beer_Machine = 5,
  Sandwich_Machine = 6,
  MilkTea_Machine = 7,
};

enum class AllFarmKind : int32_t { Wheat_Farm = 0, Chicken_Farm = 1, Orange_Farm = 2, FishFarm = 3, CowFarm = 4 };

enum class UnlockKind : int32_t { Worker = 0, Waiter = 1, Machine = 2, Desk = 3 };

// Player collects a desk's coins on touch only in takeMoney.
enum class DeskState : int32_t { none = 0, eatting = 1, takeMoney = 2 };

enum class SkinKind : int32_t { rock = 0, ad = 1 };

// AudioManager asks for btn whenever it is given the button sound, even with music off.
enum class AllShake : int32_t { btn = 0, lit = 1, tips = 2 };

enum class Lan : int32_t { Ch = 0, En = 1 };

enum class AllLuckKind : int32_t {
  Rock = 0,
  Coin = 1,
  Skin = 2,
  MoreTake = 3,
  DoubleCoin = 4,
  DealSpeed = 5,
  EatSpeed = 6,
  Money = 7,
};

// Names in value order, for the asset, dumps and messages.
template <class E>
struct EnumNames;

template <>
struct EnumNames<AllGoodsKind> {
  // The array size is part of the check: too many names do not compile, but too few leave empty
  // names at the end, which an empty text would then match.
  static constexpr std::array<std::string_view, 19> list = {
      "box",   "bigDumpling", "smallDumpling", "bigSteamed", "smallSteamed", "wheat", "chicken",
      "KFC",   "Sushi",       "Cake",          "MilkTea",    "Sandwich",     "Beer",  "Coke",
      "Juice", "Orange",      "Fish",          "Noodles",    "Milk"};
};
template <>
struct EnumNames<AllMachineKind> {
  static constexpr std::array<std::string_view, 8> list = {"BigDumpling_Machine", "Juice_Machine",  "KFC_Machine",
                                                           "Noodles_Machine",     "Sushi_Machine",  "Beer_Machine",
                                                           "Sandwich_Machine",    "MilkTea_Machine"};
};
template <>
struct EnumNames<AllFarmKind> {
  static constexpr std::array<std::string_view, 5> list = {"Wheat_Farm", "Chicken_Farm", "Orange_Farm", "FishFarm",
                                                           "CowFarm"};
};
template <>
struct EnumNames<UnlockKind> {
  static constexpr std::array<std::string_view, 4> list = {"Worker", "Waiter", "Machine", "Desk"};
};
template <>
struct EnumNames<DeskState> {
  // Lookup compares the exact text, so "eatting" gives 1 while "eating" finds nothing.
  static constexpr std::array<std::string_view, 3> list = {"none", "eatting", "takeMoney"};
};
template <>
struct EnumNames<SkinKind> {
  static constexpr std::array<std::string_view, 2> list = {"rock", "ad"};
};
template <>
struct EnumNames<AllShake> {
  static constexpr std::array<std::string_view, 3> list = {"btn", "lit", "tips"};
};
template <>
struct EnumNames<Lan> {
  static constexpr std::array<std::string_view, 2> list = {"Ch", "En"};
};
template <>
struct EnumNames<AllLuckKind> {
  static constexpr std::array<std::string_view, 8> list = {"Rock",       "Coin",      "Skin",     "MoreTake",
                                                           "DoubleCoin", "DealSpeed", "EatSpeed", "Money"};
};

// An enumeration without its own EnumNames specialisation fails this test, so the templates below
// reject it at compile time.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::list;
};

template <NamedEnum E>
constexpr size_t EnumCount() {
  return EnumNames<E>::list.size();
}

// The name of a value, or its number as text when it has none.
template <NamedEnum E>
std::string EnumName(E e) {
  // A negative value becomes a huge index and fails the range test, so -1 comes out as "-1". For
  // AllFarmKind, 2 gives "Orange_Farm" and 9 gives "9".
  auto i = static_cast<size_t>(static_cast<int32_t>(e));
  if (i < EnumNames<E>::list.size()) return std::string(EnumNames<E>::list[i]);
  return std::to_string(static_cast<int32_t>(e));
}

// The name of a value as the list spells it (no copy); empty when it has none.
template <NamedEnum E>
constexpr std::string_view EnumNameView(E e) {
  // The view points at a string literal in the static list, so it stays valid for the whole run.
  auto i = static_cast<size_t>(static_cast<int32_t>(e));
  return i < EnumNames<E>::list.size() ? EnumNames<E>::list[i] : std::string_view();
}

// The match is case-sensitive: for AllLuckKind "Coin" gives 1 and "coin" fails. On failure out
// keeps its value, so a caller can preset a default.
template <NamedEnum E>
bool EnumFromName(std::string_view name, E& out) {
  for (size_t i = 0; i < EnumNames<E>::list.size(); ++i)
    if (EnumNames<E>::list[i] == name) {
      out = static_cast<E>(static_cast<int32_t>(i));
      return true;
    }
  return false;
}

// In the configuration asset enumerations are written by name ("bigDumpling").
template <NamedEnum E>
bool ReadJson(const nlohmann::json& v, const std::string& path, JsonProblems& problems, E& out) {
  // Left unset on purpose: it is read only after ExpectName has succeeded, and out is untouched
  // otherwise.
  size_t i;
  if (!json_value::ExpectName(v, path, problems, EnumNames<E>::list, i)) return false;
  out = static_cast<E>(static_cast<int32_t>(i));
  return true;
}
