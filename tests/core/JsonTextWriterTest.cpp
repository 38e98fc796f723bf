/*
 * Holds JsonTextWriter to one standard: its text must equal what nlohmann's dump gives for the
 * same record. Two local records list their fields in a static Fields template that a visitor
 * walks, so the writer and the DOM conversion can both take the keys from the same place. The
 * tests fill a record, write it both ways and compare the strings, which leaves nlohmann as the
 * reference for order, escapes and number formats. The records run from defaults to extreme
 * values, and the last test uses the saved UserData record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/JsonTextWriter.h"
#include "core/JsonWriter.h"
#include "core/UserData.h"

using nlohmann::json;

namespace {

using ::to_json;  // found for the records below by argument-dependent lookup

// Fields of every kind the writer handles, listed out of key order.
struct Inner {
  std::string name;
  std::vector<int> counts;
  // Self is deduced, so one list serves a const record being written as well as a mutable one.
  template <class Self, class V>
  static void Fields(Self& d, V& v) {
    v.Opt("name", d.name);
    v.Core("counts", d.counts);
  }
};

struct Everything {
  int zed = 0;
  bool flag = false;
  int64_t big = 0;
  uint64_t huge = 0;
  unsigned short small = 0;
  float ratio = 0;
  double exact = 0;
  std::string text;
  std::vector<bool> flags;
  std::vector<std::string> words;
  std::vector<Inner> inners;
  std::vector<double> numbers;
  Inner inner;
  std::optional<Inner> maybe;
  std::optional<int> maybeNumber;
  template <class Self, class V>
  static void Fields(Self& d, V& v) {
    v.Key("zed", d.zed);
    v.Opt("flag", d.flag);
    v.Opt("big", d.big, InRange{0, 1});  // rules do not change what is written
    v.Opt("huge", d.huge);
    v.Opt("Small", d.small);
    v.Opt("ratio", d.ratio);
    v.Opt("exact", d.exact);
    v.Opt("text", d.text);
    v.Opt("flags", d.flags, MaxItems{1});
    v.Opt("words", d.words);
    v.Opt("inners", d.inners);
    v.Opt("numbers", d.numbers);
    v.Opt("inner", d.inner);
    v.Opt("maybe", d.maybe);
    v.Opt("maybeNumber", d.maybeNumber);
    // Keys sort by byte value: "Small" comes before "_under", which comes before the lower-case
    // names, and "a" comes before "aa" as its prefix.
    v.Opt("_under", d.flag);
    v.Opt("a", d.zed);
    v.Opt("aa", d.zed);
  }
};

Everything Filled() {
  Everything e;
  e.zed = -2147483647 - 1;
  e.flag = true;
  e.big = std::numeric_limits<int64_t>::min();
  e.huge = std::numeric_limits<uint64_t>::max();
  e.small = 65535;
  // As a JSON number the float widens to double, so the expected text is 0.10000000149011612, not
  // 0.1.
  e.ratio = 0.1f;
  e.exact = 3.141592653589793;
  // The nul is added as a char because a literal would end there when turned into a std::string.
  e.text = std::string("quote\" back\\ slash/ \b\f\n\r\t \x01\x1f\x7f nul:") + '\0' + "end";
  e.flags = {true, false, true};
  e.words = {"", "caf\xc3\xa9", "\xe6\xbc\xa2\xe5\xad\x97", "tab\there"};
  e.inners = {Inner{"one", {1, -1}}, Inner{"", {}}};
  // The sign of -0.0 must survive, and NaN and infinity, which JSON cannot express, come out as
  // null.
  e.numbers = {0.0,
               -0.0,
               1.0,
               1e20,
               1e21,
               1e-7,
               123456789012345678.0,
               -2.5e-300,
               5e-324,
               1.7976931348623157e308,
               std::nan(""),
               std::numeric_limits<double>::infinity()};
  e.inner = Inner{"x", {2147483647, 0}};
  e.maybe = Inner{"in\"side", {3}};
  e.maybeNumber = 7;
  return e;
}

}  // namespace

// What the writer builds is exactly nlohmann's dump of the record's value:
// key order, escapes, number formats, nesting and nulls.
TEST(JsonTextWriterTest, TextIsTheDumpOfTheRecordsValue) {
  struct Case {
    const char* what;
    Everything record;
  };
  Everything emptyLists = Filled();
  emptyLists.flags.clear();
  emptyLists.words.clear();
  emptyLists.inners.clear();
  emptyLists.numbers.clear();
  emptyLists.maybe.reset();
  emptyLists.maybeNumber.reset();
  const Case cases[] = {{"defaults", Everything{}}, {"every kind of value", Filled()}, {"empty and null", emptyLists}};
  JsonTextWriter writer;  // one writer throughout: its reused buffers must not leak between records
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(writer.Write(c.record), json(c.record).dump());
  }
  // A small record of another type after the big ones would show leftovers in the reused buffers;
  // the literal also has counts before name, unlike Fields.
  EXPECT_EQ(writer.Write(Inner{"a", {1}}), R"({"counts":[1],"name":"a"})");
}

TEST(JsonTextWriterTest, TextThatIsNotUtf8IsRefusedAsTheDomRefusesIt) {
  Inner bad{"\xff\xfe", {}};
  JsonTextWriter writer;
  // Building the json value accepts the bytes; it is dump that checks UTF-8 and throws.
  EXPECT_THROW(json(bad).dump(), json::type_error);
  EXPECT_THROW(writer.Write(bad), json::type_error);
}

// The saved record itself, every value away from its default.
TEST(JsonTextWriterTest, SavedRecordIsWrittenAsItsValueDumps) {
  std::ifstream in(std::string(PANMIRE_TEST_DATA) + "/core/fixtures/GameData.json");
  UserData u;
  ASSERT_TRUE(UserData::FromJson(json::parse(in), u).clean());
  u.PayPayNum = "line\nbreak \"quoted\" \xe2\x82\xac";
  JsonTextWriter writer;
  EXPECT_EQ(writer.Write(u), json(u).dump());
  EXPECT_EQ(writer.Write(UserData{}), json(UserData{}).dump());
}
