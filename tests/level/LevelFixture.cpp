/*
 * Puts a headless game into level mode and gives tests direct access to its parts. The constructor
 * marks the first-time tips as seen; Play then installs a table, stores the level number, starts
 * the level and steps until the launcher is ready. The accessors look their objects up afresh on
 * each call, through the game manager or by name in the world, rather than keeping pointers.
 */
#include "LevelFixture.h"

#include "engine/ui/Text.h"
#include "game/app/ModeManager.h"
#include "game/level/HighLightTarget.h"
#include "game/level/LevelData.h"
#include "game/level/LevelResults.h"
#include "game/level/LevelWork.h"
#include "game/level/TargetCell.h"
#include "game/scene/LevelScene.h"

#include <gtest/gtest.h>

namespace game::test {

LvData Level(std::string cubes, std::string aim, std::string steps) {
  return LvData{std::move(cubes), std::move(aim), std::move(steps), ""};
}

LevelFixture::LevelFixture(std::uint64_t seed) : GameFixture(RepoSettings(), seed) { SeenTips(true); }

void LevelFixture::SeenTips(bool seen) {
  for (const char* key : {"tshcgd", "wcmb1", "wcmb2", "sybs"}) store().SetInt(key, seen ? 1 : 0);
  // Written whichever way the tips go: seen = false clears the four tip keys but not this one.
  store().SetInt("inlevel", 1);
}

void LevelFixture::Play(std::vector<LvData> levels, int number) {
  LevelData table;
  table.levelData = std::move(levels);
  // StartLevel is handed neither the table nor the number, so both are set before it runs.
  LevelScene::UseTable(gm(), std::move(table));
  store().SetInt("mlevel", number);
  LevelScene::StartLevel(gm());
  EXPECT_TRUE(WaitForLauncher()) << "the level's first cube never became ready";
}

TargetCell& LevelFixture::Cell(std::size_t i) {
  EXPECT_LT(i, gm().targetCellList.size());
  return *gm().targetCellList.at(i).Get();
}

LevelWork& LevelFixture::work() {
  eng::GameObject* o = world().Find("LevelMode");
  return *o->GetComponent<LevelWork>();
}

LevelResults& LevelFixture::results() {
  eng::GameObject* o = world().Find("LevelMode");
  return *o->GetComponent<LevelResults>();
}

HighLightTarget& LevelFixture::tip() { return *gm().highLightTarget.Get(); }

ModeManager& LevelFixture::mode() { return *gm().modeManager.Get(); }

std::string LevelFixture::TextOf(const std::string& name) {
  eng::GameObject* o = world().Find(name);
  const eng::Text* t = o ? o->GetComponent<eng::Text>() : nullptr;
  return t ? t->text : std::string();
}

}  // namespace game::test
