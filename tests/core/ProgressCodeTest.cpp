/*
 * Checks the text code that carries a player's record to another device, from byte packing up to
 * copy and paste in the settings. A code is a prefix with a version, then Base64 over the packed
 * record text and its checksum; reading undoes these layers and either fills the record or gives a
 * reason and leaves it untouched. The first tests need only records and strings. The later ones
 * run the game, where an accepted code is saved at once and the game then restarts over it through
 * the "Load" scene.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "core/JsonTextWriter.h"
#include "core/JsonWriter.h"
#include "core/ProgressCode.h"
#include "core/UserData.h"
#include "platform/services/TextCode.h"

namespace {

using Refusal = ProgressCode::Refusal;
using ::to_json;  // found for the records by argument-dependent lookup

// A record in which every field differs from a new record's: each number of
// the saved form gets its own small value (1..4, inside every range the
// reader checks), each flag flips, each text grows. Walking the saved form
// reaches fields added later without this test naming them.
UserData EveryFieldSet() {
  // The walk below can only change values that are present in the saved form, so the lists and
  // nested records get contents first.
  UserData base;
  base.setData = SetData();
  base.allMapLevelData.assign(UserData::kMapLevels, MapLevelData::NewEntry());
  base.allSkin = {{"Skin_1", true, 0}, {"Skin_2", false, 0}};
  base.sellData.allSkinID = std::vector<std::string>{"Skin_2"};
  base.luckData.AllLuckIndex = {0, 1, 2, 3, 4, 5};
  nlohmann::json j = base;
  // Successive integers become 1, 2, 3, 4, 1 and so on, so two neighbouring fields swapped by
  // writer or reader show up as a difference.
  int counter = 0;
  // The lambda receives itself as an argument because it cannot name itself while its type is
  // still being deduced. Only leaf values change, not keys; null and floating-point values match
  // no branch and stay as they are.
  auto change = [&](auto& self, nlohmann::json& v) -> void {
    if (v.is_object() || v.is_array())
      for (auto& child : v) self(self, child);
    else if (v.is_boolean())
      v = !v.get<bool>();
    else if (v.is_number_integer())
      v = counter++ % 4 + 1;
    else if (v.is_string())
      v = v.get<std::string>() + "x";
  };
  change(change, j);
  UserData record;
  UserData::ReadResult read = UserData::FromJson(j, record);
  // A value the reader would not take as it stands fails here, in the helper, and not as a
  // puzzling mismatch in the test that called it.
  EXPECT_TRUE(read.clean()) << read.error;
  return record;
}

TEST(ProgressCodeTest, RoundTripsEveryFieldOfTheRecord) {
  const UserData record = EveryFieldSet();
  // Guards against an empty proof: were the record equal to a new one, a reader that filled in
  // nothing would still pass the comparison below.
  ASSERT_NE(record, UserData());
  const std::string code = ProgressCode::Make(record);
  EXPECT_TRUE(code.starts_with("PANMIRE-1-")) << code;
  UserData back;
  ASSERT_EQ(ProgressCode::Read(code, back), Refusal::None);
  EXPECT_EQ(back, record);
  // Comparing the saved text as well catches a field that is written to the save but left out of
  // the record's equality operator.
  JsonTextWriter a, b;
  EXPECT_EQ(a.Write(back), b.Write(record));
}

TEST(ProgressCodeTest, IsAFractionOfTheSavedText) {
  UserData record = EveryFieldSet();
  JsonTextWriter writer;
  const size_t text = writer.Write(record).size();
  const size_t code = ProgressCode::Make(record).size();
  // The code must be shorter than a third of the text: for 3000 characters of text, a code of 999
  // passes (2997) and one of 1000 does not (3000).
  EXPECT_LT(code * 3, text) << code << " characters for " << text << " of saved text";
}

TEST(ProgressCodeTest, ReadsThroughSpacesAndLineBreaks) {
  const UserData record = EveryFieldSet();
  std::string code = ProgressCode::Make(record), broken;
  // A line break and two spaces go in before the characters at index 39, 79, 119 and so on, so the
  // ten-character prefix stays whole and the breaks fall inside the encoded part.
  for (size_t i = 0; i < code.size(); ++i) broken += (i % 40 == 39 ? "\r\n  " : "") + std::string(1, code[i]);
  UserData back;
  EXPECT_EQ(ProgressCode::Read(" " + broken + "\n", back), Refusal::None);
  EXPECT_EQ(back, record);
}

// A bad code leaves the record it was meant to replace exactly as it was.
void ExpectRefused(const std::string& code, Refusal why, const std::string& label) {
  // The record starts with its fields changed from their defaults, so a refusal that had already
  // reset or partly overwritten it would be noticed.
  UserData current = EveryFieldSet(), before = current;
  std::string detail;
  EXPECT_EQ(ProgressCode::Read(code, current, &detail), why) << label << ": " << detail;
  EXPECT_EQ(current, before) << label;
  EXPECT_FALSE(detail.empty()) << label;
}

TEST(ProgressCodeTest, RefusesBadCodesAndChangesNothing) {
  UserData other;
  other.Coin = 777;
  other.allMapLevelData.assign(UserData::kMapLevels, MapLevelData::NewEntry());
  const std::string good = ProgressCode::Make(other);
  const std::string body = good.substr(std::string("PANMIRE-1-").size());
  std::string altered = good;
  // An 'A' becomes 'B' and any other character becomes 'A', so the character does change. The new
  // one is still a valid digit, which means the alphabet check alone cannot detect the damage.
  altered[good.size() / 2] = altered[good.size() / 2] == 'A' ? 'B' : 'A';
  // The payload of a record that is not one: valid framing, wrong content.
  auto framed = [](const std::string& text) {
    // Builds the encoded part by hand: packed text, then the CRC-32 of the unpacked text, lowest
    // byte first, so a sum of 0x11223344 is appended as 44 33 22 11. Since the checksum matches, a
    // refusal has to come from the content itself.
    std::string payload = pm::TextCode::Pack(text);
    uint32_t sum = pm::TextCode::Crc32(text);
    for (int i = 0; i < 4; ++i) payload.push_back(static_cast<char>(sum >> (8 * i) & 255));
    return "PANMIRE-1-" + pm::TextCode::Base64Encode(payload);
  };
  // The reasons follow the layer that fails. A wrong name or version text is Foreign, and so is
  // version 0; a higher version is Newer, even with a body that version 1 would accept. Damaged
  // means a version 1 code whose encoded part does not hold together, and Unusable means an intact
  // one whose text is not a record.
  const struct {
    std::string code;
    Refusal why;
    const char* label;
  } cases[] = {
      {"", Refusal::Empty, "empty"},
      {" \n\t", Refusal::Empty, "only whitespace"},
      {good.substr(0, good.size() - 7), Refusal::Damaged, "truncated"},
      {good.substr(0, 14), Refusal::Damaged, "only the start"},
      {good.substr(0, 10), Refusal::Damaged, "the prefix alone"},
      {altered, Refusal::Damaged, "one character altered"},
      {good + "AAAA", Refusal::Damaged, "trailing characters"},
      {good.substr(0, good.size() - 3) + "!" + good.substr(good.size() - 2), Refusal::Damaged, "a stray character"},
      {"PANMIRE-2-" + body, Refusal::Newer, "a newer version"},
      {"PANMIRE-99-" + body, Refusal::Newer, "a much newer version"},
      {"PANMIRE-0-" + body, Refusal::Foreign, "version 0"},
      {"PANMIRE--" + body, Refusal::Foreign, "no version"},
      {"PANMIRE-x1-" + body, Refusal::Foreign, "not a number"},
      {"OTHERGAME-1-" + body, Refusal::Foreign, "another game's"},
      {"{\"GameData\": {\"Coin\": 5}}", Refusal::Foreign, "a saved file pasted as it is"},
      {framed("[1, 2, 3]"), Refusal::Unusable, "a list, not a record"},
      {framed("{\"Coin\": \"many\"}"), Refusal::Unusable, "key fields missing"},
      {framed("{\"Coin\":"), Refusal::Unusable, "cut-off text with a matching checksum"},
  };
  for (const auto& c : cases) ExpectRefused(c.code, c.why, c.label);
}

TEST(ProgressCodeTest, RefusesRandomCodes) {
  // The fixed seed gives the same 300 codes on each run, so a failure can be repeated. Taking
  // remainders of the raw numbers, and not a library distribution, keeps them the same across
  // standard libraries.
  std::mt19937 random(25);
  // These are the 64 digits of the URL-safe Base64 alphabet, so the random codes are not turned
  // away merely for a stray character. Lengths run from 0 to 599 digits after the prefix.
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  for (int i = 0; i < 300; ++i) {
    std::string code = "PANMIRE-1-";
    const int length = static_cast<int>(random() % 600);
    for (int k = 0; k < length; ++k) code += digits[random() % digits.size()];
    UserData current = EveryFieldSet(), before = current;
    EXPECT_NE(ProgressCode::Read(code, current), Refusal::None) << code;
    EXPECT_EQ(current, before);
  }
}

TEST(TextCodeTest, PackRoundTripsAndUnpackRefusesBrokenStreams) {
  std::mt19937 random(7);
  const std::string cases[] = {"",
                               "a",
                               "aaa",
                               std::string(100000, 'z'),
                               "abcabcabcabcabcabc",
                               std::string(5000, 'q') + "tail" + std::string(300, 'q')};
  // The empty text has to come back as an empty string, which is different from the nullopt that
  // marks a refusal. The limit, 1 << 20 or 1048576 bytes, is well above the longest case of
  // 100000.
  for (const std::string& data : cases) EXPECT_EQ(pm::TextCode::Unpack(pm::TextCode::Pack(data), 1 << 20), data);
  std::string noise;
  // Every third byte, starting with the first, has only four possible values and the others have
  // 256. Such data offers few repeats, so packing must also cope with input it can hardly shorten.
  for (int i = 0; i < 20000; ++i) noise += static_cast<char>(random() % (i % 3 ? 256 : 4));
  EXPECT_EQ(pm::TextCode::Unpack(pm::TextCode::Pack(noise), 1 << 20), noise);

  // A reference before the start, a stream cut inside a reference, and more than the limit.
  EXPECT_EQ(pm::TextCode::Unpack(std::string("\x01\x00\x10", 3), 100), std::nullopt);
  const std::string packed = pm::TextCode::Pack(std::string(1000, 'r'));
  // The limit of 2000 leaves ample room for the 1000 bytes, so the missing last byte is the only
  // cause of this refusal. The next line keeps the stream whole and sets the limit one byte too
  // low.
  EXPECT_EQ(pm::TextCode::Unpack(packed.substr(0, packed.size() - 1), 2000), std::nullopt);
  EXPECT_EQ(pm::TextCode::Unpack(packed, 999), std::nullopt);
}

TEST(TextCodeTest, Base64AndCrc32MatchTheirStandards) {
  EXPECT_EQ(pm::TextCode::Base64Encode("foobar"), "Zm9vYmFy");
  // Two bytes give three digits and no "=" padding is added, which keeps the code free of
  // characters outside its alphabet.
  EXPECT_EQ(pm::TextCode::Base64Encode("fo"), "Zm8");
  // The 16 bits split into 111110, 111111 and 1111 filled up with two zeros, that is 62, 63 and
  // 60. The first two are the digits in which this alphabet differs from the common one.
  EXPECT_EQ(pm::TextCode::Base64Encode("\xfb\xff"), "-_8");
  EXPECT_EQ(pm::TextCode::Base64Decode("-_8"), "\xfb\xff");
  // Three digits hold 18 bits and two bytes need 16. The last digit, '9', is 61 or 111101, so its
  // two spare bits are 01. Refusing it means that no two codes decode to the same bytes.
  EXPECT_EQ(pm::TextCode::Base64Decode("Zm9"), std::nullopt);    // leftover bits that are not zero
  EXPECT_EQ(pm::TextCode::Base64Decode("Zm9vY"), std::nullopt);  // no encoding is that long
  EXPECT_EQ(pm::TextCode::Base64Decode("Zm+v"), std::nullopt);   // the other alphabet
  EXPECT_EQ(pm::TextCode::Crc32("123456789"), 0xCBF43926u);
}

}  // namespace

#include "core/GameTerms.h"
#include "core/GameWorld.h"
#include "platform/engine/DumpRegistry.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Clipboard.h"

namespace {

using PastedProgressTest = GameWorld;

// A pasted code is the progress from then on: the running game starts again
// over it and its save holds it; a refused one leaves game and save alone.
TEST_F(PastedProgressTest, AcceptedCodeReplacesTheRecordAndRestartsOverIt) {
  engine->scenes().LoadSceneNow("Game");
  Run(0.5);
  game().userData.Coin = 5;
  game().SaveUserData();
  UserData other = game().userData;
  other.Coin = 999;
  other.NowLevel = 1;
  other.PayPayNum = "moved";
  const std::string code = ProgressCode::Make(other);

  // This is a copy of the save, taken after SaveUserData, so each later load can be compared with
  // the state before any code was tried.
  const nlohmann::json before = *store().Load(GameSet::kSaveKey);
  // The three texts fail for different reasons: half a code, a newer version put in place of the
  // ten-character prefix, and something that is no code. The short run after each gives a wrongly
  // started restart time to show.
  for (const std::string bad :
       {code.substr(0, code.size() / 2), std::string("PANMIRE-7-") + code.substr(10), std::string("hello")}) {
    EXPECT_NE(game().UseProgressCode(bad), Refusal::None) << bad;
    Run(0.1);
    EXPECT_EQ(game().userData.Coin, 5);
    EXPECT_EQ(*store().Load(GameSet::kSaveKey), before);
    EXPECT_EQ(engine->activeScene().name(), "Game");
  }

  ASSERT_EQ(game().UseProgressCode(code), Refusal::None);
  // The save is checked before any frame runs: the new record has to be stored by the time the
  // call returns, not when the restart is complete.
  EXPECT_EQ((*store().Load(GameSet::kSaveKey))["Coin"], 999);
  Run(0.1);
  EXPECT_EQ(engine->activeScene().name(), "Load");
  // "Load" moves on to "Game" by itself within these two seconds, and the record must still hold
  // the pasted values after that passage.
  Run(2.0);
  EXPECT_EQ(engine->activeScene().name(), "Game");
  EXPECT_EQ(game().userData.Coin, 999);
  EXPECT_EQ(game().userData.NowLevel, 1);
  EXPECT_EQ(game().userData.PayPayNum, "moved");
}

// The settings' pair: copy puts the code on the clipboard, paste takes it on
// this or another device; what it refuses is said in a toast.
TEST_F(PastedProgressTest, CopyAndPasteGoThroughTheClipboardAndSayWhatHappened) {
  engine->scenes().LoadSceneNow("Game");
  Run(0.5);
  // The dump is built anew at each call, so it shows the toasts of that moment. Searching its text
  // finds a message whatever other toasts are up.
  auto toasts = [] { return pm::DumpRegistry::Build("t")["ui"]["toasts"].dump(); };
  auto& loc = *pm::Services::Get().localization;
  pm::Clipboard& clipboard = *pm::Services::Get().clipboard;
  game().userData.Coin = 321;
  game().CopyProgress();
  EXPECT_TRUE(clipboard.text.starts_with("PANMIRE-1-"));
  UserData copied;
  // The coins were set in memory just before copying and the test saved nothing, so the code has
  // to reflect the running record.
  ASSERT_EQ(ProgressCode::Read(clipboard.text, copied), Refusal::None);
  EXPECT_EQ(copied.Coin, 321);
  Run(0.1);
  EXPECT_NE(toasts().find(loc.Get(GameTerms::ProgressCopied)), std::string::npos) << toasts();

  const std::string code = clipboard.text;
  clipboard.text = "a message from a friend";
  game().PasteProgress();
  EXPECT_EQ(game().userData.Coin, 321);  // the answer comes on the main loop, later
  Run(0.1);
  EXPECT_NE(toasts().find(loc.Get(GameTerms::CodeForeign)), std::string::npos) << toasts();
  EXPECT_EQ(engine->activeScene().name(), "Game");

  // Coins are lowered first, so the 321 found at the end can only have come from the code.
  game().userData.Coin = 5;
  clipboard.text = code;
  game().PasteProgress();
  Run(3.0);
  EXPECT_EQ(engine->activeScene().name(), "Game");
  EXPECT_EQ(game().userData.Coin, 321);
  // The toast is looked for after the restart has gone through "Load" and back, so the message has
  // to outlast the scene in which the paste was made.
  EXPECT_NE(toasts().find(loc.Get(GameTerms::ProgressPasted)), std::string::npos) << toasts();
}

}  // namespace
