// Reading one level: the integer parse, what each cube code places, the parsed cubes and targets, the
// launcher's exclusions, and the scene's rules (stacks under the lid, a launcher value left).
#include "game/level/CubeCode.h"
#include "game/level/LevelRecord.h"
#include "game/level/LevelRules.h"
#include "game/level/ListPosition.h"
#include "game/level/ParseInt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace game::test {
namespace {

using ::testing::ElementsAreArray;

// On a fault this marks the test failed but still returns an empty record, so callers check sizes
// before they index. The steps default to 9 for tests that are not about them.
LevelRecord Parsed(const std::string& cubes, const std::string& aim, const std::string& steps = "9") {
  LevelError error;
  const auto r = LevelRecord::Parse({cubes, aim, steps, ""}, error);
  EXPECT_TRUE(r.has_value()) << error.Text();
  return r.value_or(LevelRecord{});
}

TEST(ParseInt, TakesSurroundingSpaceAndASignAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  // Both ends of the int range are accepted and one past either end is refused rather than
  // wrapped. A leading zero does not mean octal, and a sign must touch its digits. The lowest
  // value is spelled as a subtraction because 2147483648 by itself does not fit an int.
  const Case cases[] = {
      {"12", 12},          {" 12 ", 12},        {"\t42\r\n", 42},   {"+7", 7},
      {"-1", -1},          {"007", 7},          {"-0", 0},          {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"", std::nullopt},  {"  ", std::nullopt}, {"12a", std::nullopt}, {"1 2", std::nullopt},
      {"- 3", std::nullopt}, {"+-3", std::nullopt}, {"--3", std::nullopt}, {"+", std::nullopt},
      {"-", std::nullopt}, {"0x10", std::nullopt}, {"1.0", std::nullopt}, {"1e3", std::nullopt},
      {"2147483648", std::nullopt}, {"-2147483649", std::nullopt}, {"99999999999", std::nullopt},
      {"\xef\xbc\x91\xef\xbc\x92", std::nullopt},  // full-width digits
      {"\xc2\xa0" "12", std::nullopt},             // a no-break space is not white space here
  };
  for (const Case& c : cases) {
    // The quotes make leading and trailing spaces visible in a failure message.
    EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(CubeCode, EachFamilyDecodesIntoWhatTheBuilderPlaces) {
  struct Case {
    int code;
    CubeKind kind;
    int value;
    bool bound;
  };
  // In the families that carry a value it is added to the base: 20016 is a sealed 16, 40016 a
  // bound 16, 50016 a sealed 16 that is also bound. The sealed families start at 8 and the bound
  // cubes at 2, so 20004 is empty while 40004 is a cube; all three end at 64.
  const Case cases[] = {
      {2, CubeKind::CellBox, 2, false},          {64, CubeKind::CellBox, 64, false},
      {8192, CubeKind::CellBox, 8192, false},
      {10001, CubeKind::AddStepBox, 0, false},   {10002, CubeKind::WenHaoBox, 0, false},
      {10003, CubeKind::CellIceBox, 0, false},   {10004, CubeKind::XuanWoBox, 0, false},
      {20008, CubeKind::KunBnagBox, 8, false},   {20016, CubeKind::KunBnagBox, 16, false},
      {20032, CubeKind::KunBnagBox, 32, false},  {20064, CubeKind::KunBnagBox, 64, false},
      {40002, CubeKind::CellBox, 2, true},       {40004, CubeKind::CellBox, 4, true},
      {40008, CubeKind::CellBox, 8, true},       {40016, CubeKind::CellBox, 16, true},
      {40032, CubeKind::CellBox, 32, true},      {40064, CubeKind::CellBox, 64, true},
      {43000, CubeKind::CellIceBox, 0, true},
      {50008, CubeKind::KunBnagBox, 8, true},    {50016, CubeKind::KunBnagBox, 16, true},
      {50032, CubeKind::KunBnagBox, 32, true},   {50064, CubeKind::KunBnagBox, 64, true},
      // Codes of 10000 and more that name nothing: an empty slot.
      {10000, CubeKind::Empty, 0, false},        {10005, CubeKind::Empty, 0, false},
      {16384, CubeKind::Empty, 0, false},        {20004, CubeKind::Empty, 0, false},
      {20128, CubeKind::Empty, 0, false},        {40001, CubeKind::Empty, 0, false},
      {40128, CubeKind::Empty, 0, false},        {43001, CubeKind::Empty, 0, false},
      {50004, CubeKind::Empty, 0, false},        {150008, CubeKind::Empty, 0, false},
  };
  for (const Case& c : cases) {
    // Empty is still a code and has a value here; only numbers that are no code at all give
    // nullopt. So 16384, though a power of two, is an empty slot and not a cube value.
    const auto got = CubeCode::Of(c.code);
    ASSERT_TRUE(got.has_value()) << c.code;
    EXPECT_EQ(got->code, c.code);
    EXPECT_EQ(got->kind, c.kind) << c.code;
    EXPECT_EQ(got->value, c.value) << c.code;
    EXPECT_EQ(got->haveKunBang, c.bound) << c.code;
  }
  // Everything here is below 10000 and not a power of two from 2 to 8192; the subtraction gives
  // 6384, and 1 is too small.
  for (const int notACode : {0, 1, 3, 6, 100, 9999, 16384 - 10000, -2, -10001}) {
    EXPECT_FALSE(CubeCode::Of(notACode).has_value()) << notACode;
  }
}

TEST(LevelRecord, KeepsCubesTargetsAndStepsInListOrder) {
  // Spaces around numbers and fields after the second are allowed.
  const LevelRecord r = Parsed("8,3| 10003 , 3 |32,3,left side|40016,14|10005,1", " 32x2 ,-1x1,16x1x9", " 12 ");
  ASSERT_EQ(r.cubes.size(), 5u);
  // item is the 1-based place in the text, the number that error messages quote.
  const auto at = [&](std::size_t i) {
    return std::vector<int>{r.cubes[i].item, r.cubes[i].code.code, r.cubes[i].column};
  };
  EXPECT_EQ(at(0), (std::vector<int>{1, 8, 3}));
  EXPECT_EQ(at(1), (std::vector<int>{2, 10003, 3}));
  EXPECT_EQ(at(2), (std::vector<int>{3, 32, 3}));
  EXPECT_EQ(at(3), (std::vector<int>{4, 40016, 14}));
  // A code that places nothing still keeps its entry, so later items keep their numbers and the
  // column its stack.
  EXPECT_EQ(r.cubes[4].code.kind, CubeKind::Empty);
  ASSERT_EQ(r.targets.size(), 3u);
  EXPECT_EQ(r.targets[0].value, 32);
  EXPECT_EQ(r.targets[0].count, 2);
  EXPECT_EQ(r.targets[1].value, -1);
  EXPECT_EQ(r.targets[2].value, 16);
  // "16x1x9" has count 1: what follows the second field is ignored, as it is for cubes.
  EXPECT_EQ(r.targets[2].count, 1);
  EXPECT_EQ(r.targets[2].item, 3);
  EXPECT_EQ(r.steps, 12);
  EXPECT_EQ(r.Bindings(), 1);
}

TEST(LevelRecord, BindingsAreEveryBoundCubeIceAndSealedCube) {
  // 40002, 43000 and 50064 carry one binding each; 20064, 10003 and 8 carry none, which makes 3.
  EXPECT_EQ(Parsed("40002,1|43000,2|50064,3|20064,4|10003,5|8,6", "-1x3").Bindings(), 3);
  EXPECT_EQ(Parsed("8,1", "16x1").Bindings(), 0);
}

TEST(LevelRecord, ExclusionsAreTheTargetsThenWhatIsTooBigAnd64) {
  struct Case {
    const char* cubes;
    const char* aim;
    std::vector<std::string> excluded;
  };
  // After the targets, 16 is added when the largest target is below 16, 32 when it is below 32,
  // and 64 closes every list. So -1x2 adds 16 and 32, as 8x2 does, while 2048x1 adds only 64.
  const Case cases[] = {
      {"8,1", "8x2", {"8", "16", "32", "64"}},
      {"8,1", "16x1", {"16", "32", "64"}},
      {"8,1", "32x2,64x1", {"32", "64", "64"}},  // 64 twice is harmless
      {"40008,1|40016,2", "-1x2", {"-1", "16", "32", "64"}},
      {"8,1", "16x1,8x3", {"16", "8", "32", "64"}},
      {"8,1", "2048x1", {"2048", "64"}},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(Parsed(c.cubes, c.aim).Exclusions(), ElementsAreArray(c.excluded)) << c.aim;
  }
}

TEST(ListPosition, StacksSlotsTwoAndAHalfApartUnderTheLid) {
  // Slots count from 1, and slot n sits at -0.5 + 2.5 * (n - 1), so slot 3 is at 4.5.
  EXPECT_FLOAT_EQ(ListPosition::DealHight(1), -0.5f);
  EXPECT_FLOAT_EQ(ListPosition::DealHight(2), 2.0f);
  EXPECT_FLOAT_EQ(ListPosition::DealHight(3), 4.5f);
  // A slot fits when its top (height + 1.25) is at most the lid: slot 10 tops out at 23.25.
  EXPECT_EQ(ListPosition::SlotsUnder(24.0f), 10);
  EXPECT_EQ(ListPosition::SlotsUnder(23.25f), 10);
  EXPECT_EQ(ListPosition::SlotsUnder(23.2f), 9);
  // The lowest slot tops out at -0.5 + 1.25 = 0.75, so a lid at exactly that height still admits
  // it.
  EXPECT_EQ(ListPosition::SlotsUnder(0.75f), 1);
  EXPECT_EQ(ListPosition::SlotsUnder(0.0f), 0);

  ListPosition lists;
  // Puts an entry in first, so that clearing has to remove something and not just create the 14
  // columns.
  lists.listP.push_back({{8, 4}});
  lists.ClearAll();
  ASSERT_EQ(lists.listP.size(), 14u);
  for (const ListP& column : lists.listP) EXPECT_TRUE(column.size.empty());
}

LevelRules SixValuesUnder(float lid) { return {lid, {"2", "4", "8", "16", "32", "64"}}; }

// Runs the two stages in their order: the rules only see a record that parsed. The "parse: "
// prefix tells which stage refused the level, and an empty text means that both accepted it.
std::string RuleFault(const LevelRules& rules, const LvData& lv) {
  LevelError error;
  const auto r = LevelRecord::Parse(lv, error);
  if (!r) return "parse: " + error.Text();
  const auto fault = rules.Check(lv, *r);
  return fault ? fault->Text() : "";
}

TEST(LevelRules, AColumnMayNotStackAboveTheLid) {
  const LevelRules rules = SixValuesUnder(24.0f);  // ten slots
  std::string ten = "2,3";
  // Adds nine more cubes to column 3 with values cycling through 4, 8, 16, 32, 64, 2. The tenth is
  // 2 << (9 % 6) = 16, the item quoted in the last check below.
  for (int i = 1; i < 10; ++i) ten += "|" + std::to_string(2 << (i % 6)) + ",3";
  // The 8 is the eleventh item but stands in column 4, so column 3 stays at its limit of ten.
  EXPECT_EQ(RuleFault(rules, {ten + "|8,4", "16x1", "5", ""}), "");
  // Empty slots count: they hold their place in the stack.
  EXPECT_EQ(RuleFault(rules, {ten + "|10005,3|8,4", "16x1", "5", ""}),
            "e_cubedata item 11 \"10005,3\": column 3 stacks 11 cubes, 10 fit under the lid");
  // Lowering the lid to 23.2 leaves nine slots, and the same ten cubes now fail at the first one
  // that does not fit.
  EXPECT_EQ(RuleFault(SixValuesUnder(23.2f), {ten, "16x1", "5", ""}),
            "e_cubedata item 10 \"16,3\": column 3 stacks 10 cubes, 9 fit under the lid");
}

TEST(LevelRules, TheLauncherMustKeepAValueToOffer) {
  // An aim of 8x1 excludes 8, 16, 32 and 64, which covers both values this launcher has.
  EXPECT_EQ(RuleFault({24.0f, {"8", "16"}}, {"8,1", "8x1", "5", ""}),
            "e_aim \"8x1\": no launcher value left: 8, 16 are all excluded (8, 16, 32, 64)");
  // Exclusions are a fixed list and not everything above the target, so 128 stays available and
  // the level holds.
  EXPECT_EQ(RuleFault({24.0f, {"8", "16", "128"}}, {"8,1", "8x1", "5", ""}), "");
  // Too few bindings is a fault of the record itself, found before the launcher values are looked
  // at.
  EXPECT_EQ(RuleFault(SixValuesUnder(24.0f), {"8,1", "-1x1", "5", ""}),
            "parse: e_aim item 1 \"-1x1\": 1 binding to collect, but the cubes carry 0");
  // Left at their defaults, the rules take nothing.
  EXPECT_NE(RuleFault(LevelRules{}, {"8,1", "16x1", "5", ""}), "");
}

TEST(LevelError, QuotesTextsOnOneReadableLine) {
  EXPECT_EQ(LevelError::Quote("8,3"), "\"8,3\"");
  // Quotes and backslashes get a backslash, control characters become \x and two hex digits. The d
  // after \x0a and the e after \x09 are the text's own letters.
  EXPECT_EQ(LevelError::Quote("a\"b\\c\nd\te"), "\"a\\\"b\\\\c\\x0ad\\x09e\"");
  const std::string longText(100, '7');
  // Texts over 80 bytes are cut, and the dots go inside the closing quote.
  EXPECT_EQ(LevelError::Quote(longText), "\"" + std::string(80, '7') + "...\"");
  // Cut at a character boundary: 79 bytes of ASCII and a three-byte character straddling byte 80.
  EXPECT_EQ(LevelError::Quote(std::string(79, 'a') + "\xe6\xad\xa5" "zz"), "\"" + std::string(79, 'a') + "...\"");
}

}  // namespace
}  // namespace game::test
