// The level table loader: each fault is one line naming the file, the level, the field and the item; a
// single bad level rejects the whole table; the shipped table holds under the real scene's rules.
#include "game/core/GameManager.h"
#include "game/level/LevelLoader.h"
#include "game/scene/SceneSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// A lid at 24 and the six launcher values. An aim of 32x1 excludes 32 and 64, so kGood still
// leaves 2, 4, 8 and 16 to offer.
const LevelRules kRules{24.0f, {"2", "4", "8", "16", "32", "64"}};

// Holds under kRules, so in a table built around it every error comes from the other levels.
const char* kGood = R"({"e_cubedata": "8,3|16,4", "e_aim": "32x1", "e_step": "12"})";

// A table of three levels with `middle` as level 2.
std::string Table(const std::string& middle) {
  return std::string(R"({"levels": [)") + kGood + ",\n" + middle + ",\n" + kGood + "]}";
}

// Pastes the texts between quotes without escaping, so they must not contain quotes or
// backslashes. Cases that need another shape, such as a missing field or a number in place of a
// text, are written out as raw JSON instead.
std::string Level(const std::string& cubes, const std::string& aim, const std::string& steps) {
  return R"({"e_cubedata": ")" + cubes + R"(", "e_aim": ")" + aim + R"(", "e_step": ")" + steps + R"("})";
}

// The name passed here is what each message starts with; LoadFile puts the file's path in the same
// place.
LevelLoad Load(const std::string& json) { return LevelLoader::Parse(json, "levels.json", kRules); }

// Each case is level 2 between two good levels, so a wrong level number shows up in the message as
// well as a wrong text.
TEST(LevelLoader, EachFaultIsOneLineNamingLevelFieldAndItem) {
  struct Case {
    std::string level;
    std::string message;  // after "levels.json: level 2: "
  };
  // Neighbouring rows pin limits that are easy to mix up. A 4 is a valid cube value but too small
  // for a target, "32" has no count at all while "32x" has an empty one, and in
  // "40008,3|43000,5|8,7" the first two cubes carry a binding and the 8 does not, so -1x3 asks for
  // one too many.
  const Case cases[] = {
      {Level("8,3|16,4|10001,15", "32x1", "12"), R"(e_cubedata item 3 "10001,15": column 15 not in 1..14)"},
      {Level("8,0", "32x1", "12"), R"(e_cubedata item 1 "8,0": column 0 not in 1..14)"},
      {Level("3,5", "32x1", "12"),
       R"(e_cubedata item 1 "3,5": code 3 is neither a cube value (a power of two 2..8192) nor an obstacle code (10000 or more))"},
      {Level("8,1|9999,2", "32x1", "12"),
       R"(e_cubedata item 2 "9999,2": code 9999 is neither a cube value (a power of two 2..8192) nor an obstacle code (10000 or more))"},
      {Level("", "32x1", "12"), R"(e_cubedata "": empty list)"},
      {Level("8,1", "", "12"), R"(e_aim "": empty list)"},
      {Level("8,1||16,2", "32x1", "12"), R"(e_cubedata item 2 "": empty item)"},
      {Level("8,1|16", "32x1", "12"), R"(e_cubedata item 2 "16": no column (an item is code,column))"},
      {Level("8,1|16,x", "32x1", "12"), R"(e_cubedata item 2 "16,x": column "x" is not an integer)"},
      {Level("8a,1", "32x1", "12"), R"(e_cubedata item 1 "8a,1": code "8a" is not an integer)"},
      {Level("8,1", "32x", "12"), R"(e_aim item 1 "32x": count "" is not an integer)"},
      {Level("8,1", "32", "12"), R"(e_aim item 1 "32": no count (an item is valuexcount))"},
      {Level("8,1", "32x1,32x1", "12"), R"(e_aim item 2 "32x1": value 32 named twice (items 1 and 2))"},
      {Level("8,1", "4x1", "12"), R"(e_aim item 1 "4x1": value 4 is neither a power of two 8..65536 nor -1 (a binding))"},
      {Level("8,1", "48x1", "12"), R"(e_aim item 1 "48x1": value 48 is neither a power of two 8..65536 nor -1 (a binding))"},
      {Level("8,1", "131072x1", "12"),
       R"(e_aim item 1 "131072x1": value 131072 is neither a power of two 8..65536 nor -1 (a binding))"},
      {Level("8,1", "-2x1", "12"), R"(e_aim item 1 "-2x1": value -2 is neither a power of two 8..65536 nor -1 (a binding))"},
      {Level("8,1", "16x0", "12"), R"(e_aim item 1 "16x0": count 0 not in 1..99)"},
      {Level("8,1", "16x1,32x100", "12"), R"(e_aim item 2 "32x100": count 100 not in 1..99)"},
      {Level("40008,3|43000,5|8,7", "-1x3", "12"), R"(e_aim item 1 "-1x3": 3 bindings to collect, but the cubes carry 2)"},
      {Level("8,1", "16x1", "0"), R"(e_step "0": 0 not in 1..99)"},
      {Level("8,1", "16x1", "100"), R"(e_step "100": 100 not in 1..99)"},
      {Level("8,1", "16x1", "12a"), R"(e_step "12a": not an integer)"},
      {Level("8,1", "16x1", ""), R"(e_step "": not an integer)"},
      {R"({"e_cubedata": "8,1", "e_aim": "16x1", "e_step": "12", "e_steps": "12"})", R"(unknown field "e_steps")"},
      {R"({"e_cubedata": "8,1", "e_aim": "16x1"})", "no e_step"},
      {R"({"e_cubedata": "8,1", "e_aim": "16x1", "e_step": 12})", "e_step is not a text"},
      {R"({"e_cubedata": "8,1", "e_aim": "16x1", "e_step": "12", "note": null})", "note is not a text"},
      {R"({"e_cubedata": "8,1", "e_aim": "16x1", "e_step": "12", "e_step": "13"})", R"(field "e_step" twice)"},
      {R"(["8,1", "16x1", "12"])", "not an object"},
      {R"("8,1")", "not an object"},
  };
  for (const Case& c : cases) {
    const LevelLoad load = Load(Table(c.level));
    EXPECT_FALSE(load) << c.level;
    // ElementsAre wants exactly one line, so a fault may not set off follow-up errors about the
    // same level.
    EXPECT_THAT(load.errors, ElementsAre("levels.json: level 2: " + c.message)) << c.level;
  }
}

TEST(LevelLoader, TakesAGoodTableWholeAndInOrder) {
  // The second level sits on several limits at once: 40008, 43000 and 50016 carry exactly the
  // three bindings that -1x3 asks for, 10005 is an empty slot and still accepted, and "+7" is a
  // valid step count.
  const LevelLoad load = Load(R"({"levels": [
      {"e_cubedata": "8,3|16,4", "e_aim": "32x1", "e_step": " 12 "},
      {"e_cubedata": "40008,3|43000,5|50016,7|10005,9", "e_aim": "-1x3,16x2", "e_step": "+7", "note": "绑带"}]})");
  // Must be an ASSERT, because the table is an optional that is dereferenced just below.
  ASSERT_TRUE(load) << ::testing::PrintToString(load.errors);
  EXPECT_TRUE(load.errors.empty());
  const auto& levels = load.table->levelData;
  ASSERT_THAT(levels, SizeIs(2));
  EXPECT_EQ(levels[0].e_cubedata, "8,3|16,4");
  EXPECT_EQ(levels[0].e_step, " 12 ");  // kept as written; the record reads 12
  // note is the one field a level may leave out; it then reads as empty.
  EXPECT_EQ(levels[0].note, "");
  EXPECT_EQ(levels[1].e_aim, "-1x3,16x2");
  EXPECT_EQ(levels[1].note, "绑带");
}

TEST(LevelLoader, OneBadLevelRejectsTheTableAndEveryBadLevelIsNamed) {
  std::string json = R"({"levels": [)";
  // Levels 2 and 5 are bad in different fields, with good ones before, between and after them.
  for (int i = 1; i <= 6; ++i) {
    if (i > 1) json += ",";
    if (i == 2) json += Level("8,15", "16x1", "5");
    else if (i == 5) json += Level("8,1", "16x1", "0") ;
    else json += kGood;
  }
  const LevelLoad load = Load(json + "]}");
  EXPECT_FALSE(load);
  // Four of the six levels are good, yet no partial table comes back.
  EXPECT_FALSE(load.table.has_value());
  // The loader goes on after the first bad level and reports in table order.
  EXPECT_THAT(load.errors, ElementsAre(R"(levels.json: level 2: e_cubedata item 1 "8,15": column 15 not in 1..14)",
                                       R"(levels.json: level 5: e_step "0": 0 not in 1..99)"));
}

TEST(LevelLoader, ManyBadLevelsAreSummedUpAfterTheFirstTwenty) {
  std::string json = R"({"levels": [)";
  // Each of the 25 levels has the same single fault, so the lines differ only in their level
  // number.
  for (int i = 1; i <= 25; ++i) json += std::string(i > 1 ? "," : "") + Level("8,1", "16x1", "0");
  const LevelLoad load = Load(json + "]}");
  // 20 detailed lines and one summary. The summary counts the levels left over, 25 - 20 = 5. The
  // size is asserted first because the lines below index into the list.
  ASSERT_THAT(load.errors, SizeIs(LevelLoader::kMaxErrors + 1));
  EXPECT_EQ(load.errors[19], R"(levels.json: level 20: e_step "0": 0 not in 1..99)");
  EXPECT_EQ(load.errors[20], "levels.json: 5 more levels with faults");
}

TEST(LevelLoader, TheTableItselfMustBeAnObjectWithOneListOfLevels) {
  struct Case {
    const char* json;
    const char* message;  // after "levels.json: "
  };
  // Where two faults meet, one is reported: an unknown field wins over the empty list beside it,
  // and a repeated "levels" is named as such although its second list is empty.
  const Case cases[] = {
      {"[]", R"(not an object {"levels": [...]})"},
      {"{}", R"(no "levels" list)"},
      {R"({"levels": {}})", R"(no "levels" list)"},
      {R"({"levels": []})", "no levels"},
      {R"({"levels": [], "version": 2})", R"(unknown field "version")"},
      {R"({"levels": [{"e_cubedata": "8,1", "e_aim": "16x1", "e_step": "1"}], "levels": []})", R"(field "levels" twice)"},
  };
  for (const Case& c : cases) {
    const LevelLoad load = Load(c.json);
    EXPECT_FALSE(load) << c.json;
    EXPECT_THAT(load.errors, ElementsAre(std::string("levels.json: ") + c.message)) << c.json;
  }
  // The JSON reader's own words follow the place of the fault.
  for (const char* notJson : {"", R"({"levels": [)", "{'levels': []}", "{\"levels\": [\"\xff\"]}"}) {
    // Only the start of the reader's message is pinned, not the column or the wording after it.
    // The inputs are an empty text, one cut off midway, one in single quotes and one with a byte
    // that is not valid UTF-8.
    EXPECT_THAT(Load(notJson).errors, ElementsAre(HasSubstr("levels.json: not JSON: parse error at line 1, column ")))
        << notJson;
  }
}

TEST(LevelLoader, DuplicateFieldsAreFoundInTheRightLevel) {
  // Levels that are lists or plain values still count, so the numbers match the table's order.
  const LevelLoad load = Load(std::string(R"({"levels": [)") + kGood + R"(, [1, 2], 3, {"e_aim": "1", "e_aim": "2"}]})");
  EXPECT_THAT(load.errors, ElementsAre("levels.json: level 2: not an object", "levels.json: level 3: not an object",
                                       R"(levels.json: level 4: field "e_aim" twice)"));
}

TEST(LevelLoader, AFileThatCannotBeReadIsNamedByItsPath) {
  const LevelLoad missing = LevelLoader::LoadFile("/nonexistent/levels.json", kRules);
  EXPECT_FALSE(missing);
  EXPECT_THAT(missing.errors, ElementsAre("/nonexistent/levels.json: cannot read: No such file or directory"));

  // A folder does exist, so it needs its own wording rather than the system's text for a missing
  // file.
  const auto dir = std::filesystem::temp_directory_path() / "cubeshot-level-loader";
  std::filesystem::create_directories(dir);
  const LevelLoad folder = LevelLoader::LoadFile(dir.string(), kRules);
  EXPECT_FALSE(folder);
  EXPECT_THAT(folder.errors, ElementsAre(dir.string() + ": cannot read: a folder"));

  const auto file = dir / "bad.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadFile opens it.
  std::ofstream(file) << Table(Level("8,1", "16x1", "0"));
  EXPECT_THAT(LevelLoader::LoadFile(file.string(), kRules).errors,
              ElementsAre(file.string() + R"(: level 2: e_step "0": 0 not in 1..99)"));
  // Reached even when a check above fails, since EXPECT does not leave the test.
  std::filesystem::remove_all(dir);
}

TEST(LevelLoader, TheShippedTableHoldsUnderTheSceneRules) {
  // Without the variable the data is looked for under the current directory, so the test then has
  // to run from the source root.
  const char* dir = std::getenv("CUBESHOT_SOURCE_DIR");
  const std::string root = dir ? dir : ".";
  std::string error;
  const auto scene = SceneSettings::LoadFile(root + "/data/scene.json", error);
  ASSERT_TRUE(scene) << error;
  const GameManager defaults;
  // Built from the scene's lid height and a default GameManager's launcher values instead of
  // kRules, so changing either one can make the shipped table fail here.
  const LevelRules rules{scene->lane.lidHeight, defaults.strList};
  const LevelLoad load = LevelLoader::LoadFile(root + "/data/levels.json", rules);
  ASSERT_TRUE(load) << ::testing::PrintToString(load.errors);
  EXPECT_GE(load.table->levelData.size(), 5u);
}

}  // namespace
}  // namespace game::test
