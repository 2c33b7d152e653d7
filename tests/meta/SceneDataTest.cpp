// The progression managers' scene data in data/scene.json: what the game ships (seven scenes, their
// names, unlock kinds, targets and fences fitting the islands, the skin prices, the wheel's angles, the
// themes), and the faults that stop the load, each named by its key.
#include "game/content/ContentLibrary.h"
#include "game/content/island/Islands.h"
#include "game/scene/SceneSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace game::test {
namespace {

std::string RepoFile() {
  // Without the variable the path is relative to the working directory, so the tests then have to
  // start from the repository's root.
  const char* dir = std::getenv("CUBESHOT_SOURCE_DIR");
  return std::string(dir ? dir : ".") + "/data/scene.json";
}

// Reads the raw document without going through SceneSettings, so a test can spoil one key and
// serialise it again. A missing file leaves the text empty, and parse then throws.
nlohmann::json RepoJson() {
  std::ifstream in(RepoFile());
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

TEST(SceneData, TheShippedScenesPricesAndWheel) {
  std::string error;
  auto loaded = SceneSettings::LoadFile(RepoFile(), error);
  ASSERT_TRUE(loaded) << error;
  const MetaSettings& m = loaded->meta;
  const auto& maps = m.maps;
  // An assertion that stops the test, since the checks below index up to the seventh entry.
  ASSERT_EQ(maps.mapNameStr.size(), 7u);
  EXPECT_EQ(maps.mapNameStr[0], "青草村庄");
  EXPECT_EQ(maps.mapNameStr[6], "天空花园");
  // Six kinds for seven scenes, as with the fences: the first scene has no entry.
  EXPECT_EQ(maps.mapTypes, (std::vector<int>{4, 1, 0, 2, 3, 4}));
  EXPECT_FALSE(maps.admin);
  EXPECT_TRUE(maps.showMask);
  EXPECT_TRUE(maps.unlockwAd);
  EXPECT_EQ(maps.buildSource[1], 20000);
  EXPECT_EQ(maps.buildSource[6], 160000);
  // Starts at index 2, so the first comparison is the third scene's target against the second's
  // 20000. The first scene's target may be 0 and is left out.
  for (std::size_t i = 2; i < maps.buildSource.size(); ++i) EXPECT_GT(maps.buildSource[i], maps.buildSource[i - 1]);
  // The fences are the islands' own.
  for (int scene = 2; scene <= 7; ++scene) EXPECT_EQ(maps.mapWeiLanCount[scene - 2], Islands::FenceCount(scene)) << scene;

  ASSERT_EQ(m.shop.needGold.size(), ContentLibrary::Skins().size());
  EXPECT_EQ(m.shop.needGold.front(), 0);
  EXPECT_EQ(m.shop.needGold[1], 800);
  EXPECT_EQ(m.shop.needGold.back(), 6000);
  // The stops lie 45 degrees apart from 22.5, so k = 7 gives 337.5, still inside the turn.
  for (std::size_t k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(m.luckyRoll.targetAngle[k], 22.5f + 45.0f * static_cast<float>(k));
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(m.services.dateUrl.rfind("https://", 0), 0u);

  // The file holds the same as the defaults, so a default-made settings value is the shipped game.
  const MetaSettings defaults;
  // Changing a shipped value compared here means changing the default in the code as well, or
  // these checks fail.
  EXPECT_EQ(maps.mapNameStr, defaults.maps.mapNameStr);
  EXPECT_EQ(maps.buildSource, defaults.maps.buildSource);
  EXPECT_EQ(maps.values, defaults.maps.values);
  EXPECT_EQ(m.shop.needGold, defaults.shop.needGold);
  for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(m.effects.Map[k], defaults.effects.Map[k]) << "Map" << k + 1;
  EXPECT_EQ(m.effects.randomColorList, defaults.effects.randomColorList);
  EXPECT_EQ(maps.stateColor[1], defaults.maps.stateColor[1]);
}

// Each fault stops the load with the key that holds it.
TEST(SceneData, FaultsStopTheLoadNamingTheKey) {
  // One fault: value replaces doc[group][key] in the shipped document, and named is the text the
  // error must carry right after the file name.
  struct Case {
    const char* what;
    const char* group;
    const char* key;
    nlohmann::json value;
    const char* named;
  };
  // Braced values become JSON arrays, but empty braces would become null, which is why the empty
  // theme is written with json::array(). Fence indexes start at scene 2, so the fence of 30 at
  // index 3 is scene 5's.
  const Case cases[] = {
      {"a zero target", "maps", "buildSource", {0, 20000, 0, 60000, 90000, 120000, 160000}, "maps.buildSource[2]: 0 is not above 0"},
      {"a fence longer than its parts", "maps", "mapWeiLanCount", {3, 4, 5, 30, 4, 5}, "maps.mapWeiLanCount[3]: a fence of 30 parts"},
      {"a negative fence", "maps", "mapWeiLanCount", {3, -1, 5, 3, 4, 5}, "maps.mapWeiLanCount[1]"},
      {"targets and names disagree", "maps", "buildSource", {0, 20000, 40000}, "maps.buildSource: 3 entries, but 7"},
      {"more scenes than islands", "maps", "mapNameStr", {"a", "b", "c", "d", "e", "f", "g", "h"}, "maps.mapNameStr: 8 scenes"},
      {"an empty name", "maps", "mapNameStr", {"a", "", "c", "d", "e", "f", "g"}, "maps.mapNameStr[1]: an empty name"},
      {"a name that is no text", "maps", "mapNameStr", {"a", 2}, "maps.mapNameStr[1]: expected a text"},
      {"a switch that is no switch", "maps", "showMask", 1, "maps.showMask: expected true or false"},
      {"an unknown key", "maps", "mapCount", 7, "maps.mapCount: unknown setting"},
      {"a zero amount", "mapUnlock", "values", {20000, 10, 0, 3000, 60000, 600000}, "mapUnlock.values[2]: 0 is not above 0"},
      {"amounts and scenes disagree", "mapUnlock", "values", {1, 2}, "mapUnlock.values: 2 entries, but 6"},
      {"an unknown kind", "mapUnlock", "map3Type", 6, "mapUnlock.map3Type: 6 is not a kind"},
      {"prices and skins disagree", "shop", "needGold", {0, 800}, "shop.needGold: 2 entries, but 6"},
      {"a free skin after the first", "shop", "needGold", {0, 800, 0, 2500, 4000, 6000}, "shop.needGold[2]: 0 is not above 0"},
      {"a gold video of nothing", "shop", "adGiveGold", 0, "shop.adGiveGold: not above 0"},
      {"seven stop angles", "luckyRoll", "targetAngle", {0, 45, 90, 135, 180, 225, 270}, "luckyRoll.targetAngle: expected 8 angles"},
      {"an angle past the turn", "luckyRoll", "targetAngle", {0, 45, 90, 135, 180, 225, 270, 360}, "luckyRoll.targetAngle[7]: not in 0"},
      {"a colour that is no colour", "effects", "Map2", {"#FFFFFF", "red"}, "effects.Map2[1]: expected a colour"},
      {"an empty theme", "effects", "Map5", nlohmann::json::array(), "effects.Map5: an empty list"},
      {"a date over plain http", "services", "dateUrl", "http://example.com/", "services.dateUrl: expected an https:// address"},
  };
  for (const Case& c : cases) {
    // Parsed afresh for each case, so a document holds one fault and no leftovers from the case
    // before.
    nlohmann::json doc = RepoJson();
    // Indexing creates a key that is not there, which lets the unknown mapCount case use the same
    // path as the replaced values.
    doc[c.group][c.key] = c.value;
    std::string error;
    EXPECT_FALSE(SceneSettings::Parse(doc.dump(), error, "scene.json")) << c.what;
    // The prefix comes from the name handed to Parse. Looking for a part of the message leaves its
    // ending free, so a row need give only the key and the start of the reason.
    EXPECT_NE(error.find(std::string("scene.json: ") + c.named), std::string::npos) << c.what << ": " << error;
  }
}

// One value set from the command line (--scene-set) is read and checked the same way; a refused set
// changes nothing.
TEST(SceneData, SetOneValueByItsPath) {
  // Starts from the built-in defaults and does not read the file. The sets build on one another,
  // so later checks see the values accepted earlier.
  SceneSettings s;
  std::string error;
  EXPECT_TRUE(s.Set("maps.buildSource", "[0, 10, 20, 30, 40, 50, 60]", error)) << error;
  EXPECT_EQ(s.meta.maps.buildSource[1], 10);
  // The number in the key counts from 1, so map2Type lands at index 1. Kind 5 is accepted here,
  // while the fault table above has 6 refused.
  EXPECT_TRUE(s.Set("mapUnlock.map2Type", "5", error)) << error;
  EXPECT_EQ(s.meta.maps.mapTypes[1], 5);
  // Five of the six fences are valid and only the last, scene 7's, is too long. The list is
  // refused as a whole, and the default 5 stays in place.
  EXPECT_FALSE(s.Set("maps.mapWeiLanCount", "[3, 4, 5, 3, 4, 99]", error));
  EXPECT_NE(error.find("maps.mapWeiLanCount[5]"), std::string::npos) << error;
  EXPECT_EQ(s.meta.maps.mapWeiLanCount[5], 5) << "unchanged";
  EXPECT_FALSE(s.Set("shop.adGiveGold", "lots", error));
  EXPECT_NE(error.find("shop.adGiveGold"), std::string::npos) << error;
  // A known group does not make its key known: the refusal names the full path.
  EXPECT_FALSE(s.Set("luckyRoll.spin", "1", error));
  EXPECT_NE(error.find("luckyRoll.spin: unknown setting"), std::string::npos) << error;
}

}  // namespace
}  // namespace game::test
