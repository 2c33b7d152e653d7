// The executable driven from its menu as a player would, by the shipped scripts the guide's pictures are
// taken with: the scene screen browsed to a scene being built and a locked one, a scene chosen and played
// in, a skin too dear and one bought and used, the wheel's free spin to its prize and back to the menu.
// What the report says at the end is what the player saw and what was stored.
#include "game/meta/LuckyRoll.h"
#include "GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

namespace game::test {
namespace {

// The skin and wheel entries are shown (their notices were seen); a fixed network day.
constexpr const char* kInstalled =
    " --set jiesuopf=1 --set jiesuozhuan=1 --set totolTime=100 --net-date 2026-12-24 --seed 5";

nlohmann::json Play(const std::string& script, double seconds, const std::string& sets = "") {
  const char* dir = std::getenv("CUBESHOT_SOURCE_DIR");
  std::string args = "--headless --report json --seconds " + std::to_string(seconds) + kInstalled + sets;
  if (!script.empty()) args += " --script " + std::string(dir ? dir : ".") + "/data/scripts/" + script;
  const GameRun run = RunProgram(CUBESHOT_EXE, args);
  EXPECT_EQ(run.code, 0) << args;
  return nlohmann::json::parse(run.out, nullptr, false);
}

TEST(ScreensFromTheMenu, TheSceneScreenBrowsesFromTheMenu) {
  // 场景, then right twice: scene 2 (being built), then scene 3, locked, its level condition unmet.
  const nlohmann::json r = Play("scene-screen.json", 6.5,
                                " --set unlockMap0=1 --set buildMap0=0 --set unlockMap1=1 --set buildMap1=9000");
  ASSERT_TRUE(r.is_object());
  const nlohmann::json& scenes = r["meta"]["scenes"];
  EXPECT_TRUE(scenes["screenOpen"].get<bool>());
  EXPECT_EQ(scenes["currentSelect"], 3);
  EXPECT_EQ(scenes["currentMap"], 1) << "browsing chooses nothing";
  EXPECT_FALSE(scenes["scenes"][2]["unlocked"].get<bool>());
  EXPECT_EQ(scenes["scenes"][2]["colouredParts"], scenes["scenes"][2]["parts"]) << "the screen shows the model whole";
  const nlohmann::json& texts = r["texts"];
  EXPECT_EQ(texts["map_nameText"], "冰雪小村");
  EXPECT_EQ(texts["unlockPorgressText"], "0/10");
  EXPECT_EQ(texts["addUnlckShow0Text"], "免费") << "the day is known and scene 2 is owned: today's free boost";
  EXPECT_EQ(r["modes"]["menuAlpha"], 0.0) << "the screen faded the menu out";
  EXPECT_FALSE(r["modes"]["menuInteractable"].get<bool>());
}

TEST(ScreensFromTheMenu, AChosenSceneIsPlayedInWithWhatIsBuiltOfIt) {
  // 场景, right, 使用场景, the close button, 经典模式, 无尽模式: an endless game in scene 2, whose island shows
  // its 7 built parts again (the screen showed it whole).
  const nlohmann::json r = Play("choose-scene.json", 10.0,
                                " --set unlockMap0=1 --set buildMap0=0 --set unlockMap1=1 --set buildMap1=9000");
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["keys"]["currentMap"], 2);
  EXPECT_EQ(r["modes"]["mode"], "endless");
  const nlohmann::json& scenes = r["meta"]["scenes"];
  EXPECT_FALSE(scenes["screenOpen"].get<bool>());
  EXPECT_EQ(scenes["currentSelect"], 2);
  EXPECT_EQ(scenes["scenes"][1]["colouredParts"], 7);
}

TEST(ScreensFromTheMenu, TheShopBuysAndUsesASkin) {
  // 皮肤, skin 3 (1500, too dear: nothing bought), skin 2 (800) bought, then used.
  const nlohmann::json r = Play("skin-shop.json", 6.0, " --set gold=1000");
  ASSERT_TRUE(r.is_object());
  const nlohmann::json& keys = r["keys"];
  EXPECT_EQ(keys["gold"], 200);
  EXPECT_EQ(keys["usegold"], 800);
  EXPECT_EQ(keys["skin2"], 1);
  EXPECT_NE(keys.value("skin3", 0), 1);
  EXPECT_EQ(keys["currentbox"], 2);
  const nlohmann::json& shop = r["meta"]["shop"];
  EXPECT_TRUE(shop["open"].get<bool>());
  EXPECT_EQ(shop["state"], "inUse");
  EXPECT_EQ(r["texts"]["goldText"], "200") << "the menu's gold label follows the purchase";
}

TEST(ScreensFromTheMenu, TheWheelSpinsFreeOnceAndGrantsItsPrize) {
  const nlohmann::json before = Play("", 1.0);
  // 转盘, 免费抽奖, the prize's 领取, the close button.
  const nlohmann::json r = Play("lucky-wheel.json", 11.0);
  ASSERT_TRUE(before.is_object() && r.is_object());
  const nlohmann::json& wheel = r["meta"]["wheel"];
  const int drawn = wheel["finalTarget"].get<int>();
  ASSERT_GE(drawn, 1);
  ASSERT_LE(drawn, 8);
  EXPECT_EQ(LuckyRoll::SegmentAt(wheel["currentz"].get<float>()), drawn) << "stopped on the drawn prize";
  const LuckyPrize& prize = LuckyRoll::Prizes()[static_cast<std::size_t>(drawn - 1)];
  const std::string key(prize.key.name);
  EXPECT_EQ(r["keys"][key].get<int>(), before["keys"].value(key, 0) + prize.amount);
  EXPECT_EQ(before["keys"]["roll"], 1) << "a fresh install's free spin";
  EXPECT_EQ(r["keys"]["roll"], 0);
  EXPECT_EQ(r["keys"].value("rollPrize", 0), 0) << "granted, nothing pending";
  EXPECT_FALSE(wheel["panelOpen"].get<bool>());
  EXPECT_FALSE(wheel["prizeOpen"].get<bool>());
  EXPECT_EQ(r["modes"]["screen"], "menu");
  EXPECT_TRUE(r["modes"]["menuInteractable"].get<bool>());
}

}  // namespace
}  // namespace game::test
