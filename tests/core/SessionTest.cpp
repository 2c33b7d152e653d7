// Session lifecycle and the next cube: start and reset, the pools and their upgrades, the level rule,
// template quality by frame rate, camera sizing, restart and leaving, and the first-run keys.
#include "GameFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Look.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Text.h"
#include "game/app/Device.h"
#include "game/app/FPSDisplay.h"
#include "game/core/Wobble.h"
#include "game/meta/Prefs.h"
#include "game/scene/GameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace game::test {
namespace {

// Drives a complete game world through session starts, shots, restarts and exits, then reads the
// results from the manager, the UI texts, the stored keys and the scene objects. Each test builds
// its own GameFixture, which owns the world, so nothing carries over except through statics such
// as GameManager::instance. Time moves only when a test steps frames or simulated seconds, so
// delays are checked by stepping to just before and just after the moment. GameScene::StartEndless
// only begins a start and the first cube arrives later, whereas tests using the fixture's own
// StartEndless shoot straight away.
TEST(Session, SceneLoadCreatesTheFirstRunKeys) {
  GameFixture g;
  for (const char* key : {"bestsource", "currentsource", "totolsource", "bestsourceHD"}) {
    EXPECT_TRUE(g.store().HasKey(key)) << key;
    EXPECT_EQ(g.Key(key), 0) << key;
  }
  EXPECT_EQ(g.world().clock().targetFrameRate, 64);
  EXPECT_EQ(GameManager::instance, &g.gm());
}

TEST(Session, InstanceIsClearedWithItsWorld) {
  { GameFixture g; }
  // The inner braces end the fixture's life before this check. A pointer left behind would dangle
  // into the next test's world.
  EXPECT_EQ(GameManager::instance, nullptr);
}

TEST(Session, EndlessStartLoadsTheFirstCubeHalfASecondLater) {
  GameFixture g;
  // A leftover score makes the reset visible: if the start showed the key before zeroing it, the
  // score line would read 77.
  g.store().SetInt("currentsource", 77);
  GameScene::StartEndless(g.gm());
  EXPECT_TRUE(g.gm().inGame);
  EXPECT_EQ(g.gm().buttomText->text, "按住并左右滑动来瞄准");
  EXPECT_EQ(g.gm().shootCountText->text, "已发射0次");
  EXPECT_EQ(g.gm().currentSourceText->text, "0<size=30>分</size>");  // the mode start stores 0 first
  EXPECT_EQ(g.gm().bestSourceText->text, "<color=#FFE900>最佳:0</color>");
  EXPECT_FALSE(g.gm().BoxNow);
  // Stops just short of the half second, so a load that comes too early fails the next check. The
  // following wait allows 0.1 s more, which bounds the delay from both sides.
  g.StepSeconds(0.45f);
  EXPECT_FALSE(g.gm().BoxNow);
  EXPECT_FALSE(g.gm().quitBtn->activeSelf());
  ASSERT_TRUE(g.StepUntil([&] { return static_cast<bool>(g.gm().BoxNow); }, 0.1f));
  // The absolute clock works as time since the start because this test steps nothing beforehand.
  // One frame of 1/64 s is the tolerance, as a delay can only end on a frame.
  EXPECT_NEAR(g.world().clock().time, 0.5, 1.0 / 64.0);
  EXPECT_FALSE(g.gm().canShoot);  // ready 0.01 s after the load
  // Two frames are about 0.031 s, enough to pass the 0.01 s delay.
  g.StepFrames(2);
  EXPECT_TRUE(g.gm().canShoot);
  g.StepSeconds(0.5f);
  EXPECT_TRUE(g.gm().quitBtn->activeSelf());
  EXPECT_EQ(g.gm().times, 2);
  EXPECT_EQ(g.gm().pifupath, "Skin/Classic/");
  // The waiting cube's face and its preview.
  CellBox* cube = g.gm().cellBoxNow.Get();
  EXPECT_EQ(cube->gameObject().GetComponent<eng::Look>()->texture, "Skin/Classic/" + std::to_string(cube->id));
  EXPECT_EQ(cube->gameObject().tag(), std::to_string(cube->id));
  // A missing preview becomes a null pointer here, so the assertion below ends the test instead of
  // the texture check dereferencing nothing.
  eng::GameObject* preview = g.gm().nextPosition->transform().GetChild(0) ? &g.gm().nextPosition->transform().GetChild(0)->gameObject() : nullptr;
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->GetComponent<eng::Look>()->texture,
            "Skin/Classic/" + g.gm().strListCurrent[static_cast<std::size_t>(g.gm().nextIndex)]);
  // 1.825 is the size of a 2 at base 2.5 and ratio 0.18. It is expected without looking at which
  // value the preview shows.
  EXPECT_FLOAT_EQ(preview->transform().localScale().x, 1.825f);
  g.StepSeconds(0.4f);
  EXPECT_NEAR(cube->transform().localScale().x, g.gm().DealSize(cube->id), 1e-4f);
}

TEST(Session, PreviewShowsTheNextLoadAndAnUpgradeAppliesTheRememberedPosition) {
  GameFixture g;
  g.StartEndless();
  for (int shot = 0; shot < 6; ++shot) {
    // Copied before the shot, because the next load moves nextIndex on to the preview after it.
    const std::string promised = g.gm().strListCurrent[static_cast<std::size_t>(g.gm().nextIndex)];
    eng::GameObject* before = g.gm().BoxNow.Get();
    g.Shoot();
    // Both conditions are needed: BoxNow changes before the launcher is ready, and the next round
    // shoots at once.
    ASSERT_TRUE(g.StepUntil([&] { return g.gm().BoxNow.Get() != before && g.gm().canShoot; }, 3.0f));
    EXPECT_EQ(g.gm().BoxNow->tag(), promised) << "shot " << shot;
  }
  // Upgrade after the preview of a low-pool 4 (position 0): the next cube is the mid pool's position 0, an 8.
  g.gm().nextIndex = 0;
  g.gm().ChangeToMidPool();
  EXPECT_EQ(g.gm().poolMat->material, "PoolMid");
  eng::GameObject* before = g.gm().BoxNow.Get();
  g.Shoot();
  ASSERT_TRUE(g.StepUntil([&] { return g.gm().BoxNow.Get() != before; }, 3.0f));
  EXPECT_EQ(g.gm().cellBoxNow->id, 8);
  g.gm().ChangeToHighPool();
  EXPECT_EQ(g.gm().poolMat->material, "PoolHigh");
  EXPECT_EQ(g.gm().strListCurrent, g.gm().strListHigh);
  // A new session is back on the low pool.
  g.gm().ResetDefaultValue();
  EXPECT_EQ(g.gm().strListCurrent, g.gm().strListLow);
  EXPECT_EQ(g.gm().poolMat->material, "PoolLow");
}

TEST(Session, LowPoolDrawsFourMostOften) {
  GameFixture g;
  std::map<std::string, int> seen;
  // 13000 draws give 100 per chance out of 130, so 60 chances become about 6000. The margins below
  // are more than five standard deviations wide, so a failure points to changed chances and not to
  // an unlucky run.
  for (int i = 0; i < 13000; ++i) ++seen[g.gm().strListLow[static_cast<std::size_t>(g.gm().DealWitchCubeToGive())]];
  // Expected out of 130: 2 -> 30, 4 -> 60, 8 -> 20, 16 -> 15, 32 -> 5.
  EXPECT_NEAR(seen["4"], 6000, 300);
  EXPECT_NEAR(seen["2"], 3000, 250);
  EXPECT_NEAR(seen["32"], 500, 120);
}

TEST(Session, LevelRuleStartsEarlyLevelsWithTwoTwos) {
  GameFixture g;
  auto& gm = g.gm();
  const std::vector<std::string> noTwos{"2"};
  for (int level : {1, 3, 10}) {
    // The arguments are the level, the cube's number in the session and the excluded values. Up to
    // level 10, cubes 1 and 2 are 2s even though 2 is excluded here; from cube 3 on the exclusion
    // holds.
    EXPECT_EQ(gm.DealWitchCubeToGiveExclude(level, 1, noTwos), "2");
    EXPECT_EQ(gm.DealWitchCubeToGiveExclude(level, 2, noTwos), "2");
    for (int i = 0; i < 50; ++i) EXPECT_NE(gm.DealWitchCubeToGiveExclude(level, 3, noTwos), "2");
  }
  std::set<std::string> drawn;
  // At level 11 the opening rule no longer applies, so even cube 1 respects the exclusions. The
  // set comparison needs each of the four remaining values to turn up at least once, hence the
  // many draws.
  for (int i = 0; i < 200; ++i) drawn.insert(gm.DealWitchCubeToGiveExclude(11, 1, {"2", "64"}));
  EXPECT_EQ(drawn, (std::set<std::string>{"4", "8", "16", "32"}));
  // Level data excluding everything must not break the launcher.
  EXPECT_EQ(gm.DealWitchCubeToGiveExclude(11, 5, gm.strList), "2");

  // In a level session the first two cubes are 2s whatever the exclusions.
  g.store().SetInt("mlevel", 3);
  // The stored level 3 lies in the early range. The mode and the exclusions are in place before
  // StartInit, so both opening loads run with 2 excluded.
  gm.levelMode = true;
  gm.excString = {"2", "4"};
  gm.StartInit();
  gm.stepCount = 10;
  ASSERT_TRUE(g.WaitForLauncher());
  EXPECT_EQ(gm.cellBoxNow->id, 2);
  EXPECT_EQ(gm.shootCountText->text, "");
  eng::GameObject* first = gm.BoxNow.Get();
  g.Shoot();
  // A shot costs one step, 10 to 9, and level mode shows this count while the shot counter stays
  // blank.
  EXPECT_EQ(gm.stepCount, 9);
  EXPECT_EQ(gm.stepText->text, "9<size=20>步</size>");
  ASSERT_TRUE(g.StepUntil([&] { return gm.BoxNow.Get() != first && gm.canShoot; }, 3.0f));
  EXPECT_EQ(gm.cellBoxNow->id, 2);
  // With no steps left nothing is loaded.
  gm.stepCount = 0;
  eng::GameObject* second = gm.BoxNow.Get();
  gm.LoadRandomBox(false);
  EXPECT_EQ(gm.BoxNow.Get(), second);
}

TEST(Session, CameraTargetByLargestValueAndScreenClass) {
  GameFixture g;
  auto& gm = g.gm();
  gm.SetCamSize(512);
  EXPECT_FLOAT_EQ(gm.camsizef, 24.0f);  // 9:19.5 screen: exactly the base
  gm.SetCamSize(513);
  EXPECT_FLOAT_EQ(gm.camsizef, 25.0f);
  // The width stays the same and SetCamSize picks up the new height on its next call. 1920/1080 is
  // about 1.78, the middle screen class; 1440/1080 is about 1.33, the widest one.
  Device::instance->screenHeight = 1920;  // 16:9
  gm.SetCamSize(512);
  EXPECT_FLOAT_EQ(gm.camsizef, 24.0f - 1.6f);
  Device::instance->screenHeight = 1440;  // 4:3
  gm.SetCamSize(512);
  EXPECT_FLOAT_EQ(gm.camsizef, 24.0f - 1.5f);

  // The camera eases toward its target and stops moving within 0.1 of it.
  Device::instance->screenHeight = 2340;
  GameScene::StartEndless(gm);
  // 9000 is above 8192, so the base is 27, and the restored tall screen takes nothing off it.
  gm.SetCamSize(9000);
  eng::Camera* cam = gm.cam.Get();
  // changecam drops as soon as the size is within 0.1 of the target, so the final size is compared
  // with that tolerance and not exactly.
  ASSERT_TRUE(g.StepUntil([&] { return !gm.changecam; }, 10.0f));
  EXPECT_NEAR(cam->orthographicSize, 27.0f, 0.1f);
  EXPECT_FLOAT_EQ(cam->transform().localPosition().y, 39.9f);
}

TEST(Session, TemplateQualityFallsWithTheFrameRateDuringTheFirstTenSeconds) {
  GameFixture g;
  auto& gm = g.gm();
  GameScene::StartEndless(gm);
  g.world().StepSeconds(2.0f, 1.0f / 64.0f);
  EXPECT_EQ(gm.cellBoxPrefab, GameScene::kCubeHigh);
  // 30 frames per second lies between the limits 24 and 40, which gives Mid; the 20 used next lies
  // between 15 and 24, which gives Low.
  g.world().StepSeconds(2.0f, 1.0f / 30.0f);
  EXPECT_EQ(gm.cellBoxPrefab, GameScene::kCubeMid);
  g.world().StepSeconds(2.0f, 1.0f / 20.0f);
  EXPECT_EQ(gm.cellBoxPrefab, GameScene::kCubeLow);
  // Back to a fast device: the quality does not come back within the session.
  g.world().StepSeconds(2.0f, 1.0f / 64.0f);
  EXPECT_EQ(gm.cellBoxPrefab, GameScene::kCubeLow);
  // After the 10 s window a slow spell changes nothing.
  g.world().StepSeconds(3.0f, 1.0f / 64.0f);
  // The stepped time is now 2 + 2 + 2 + 2 + 3 = 11 s, past the window.
  EXPECT_TRUE(gm.stopCheckCell);
  // 10 frames per second would select VeryLow if it were still measured, so staying on Low shows
  // that the check has stopped.
  g.world().StepSeconds(2.0f, 1.0f / 10.0f);
  EXPECT_EQ(gm.cellBoxPrefab, GameScene::kCubeLow);
  // New cubes come from the chosen template.
  EXPECT_EQ(g.PlaceCube(2, {0, 0, -30}).gameObject().GetComponent<eng::Look>()->material, "Cube_Low");
}

TEST(Session, OnlyTheNewestFifteenCubesMayWobble) {
  GameFixture g;
  g.gm().inGame = true;
  g.gm().ResetDefaultValue();
  std::vector<CellBox*> cubes;
  // The values run from 2 to 256 and repeat after eight cubes. Equal ones therefore stand two
  // rows, 10 units, apart and cannot merge, which would change the count.
  for (int i = 0; i < 16; ++i) cubes.push_back(&g.PlaceCube(1 << ((i % 8) + 1), {-8.0f + (i % 4) * 5.0f, 0, -24.0f - (i / 4) * 5.0f}));
  g.StepFrames(1);
  // Sixteen cubes are one over the limit, so only the oldest, index 0, loses its wobble.
  ASSERT_NE(cubes[0]->wobbleMesh, nullptr);
  EXPECT_FALSE(cubes[0]->wobbleMesh->outCanWobble);
  for (int i = 1; i < 16; ++i) EXPECT_TRUE(cubes[static_cast<std::size_t>(i)]->wobbleMesh->outCanWobble) << i;
}

TEST(Session, RestartSweepsTheBoardAndStartsAgain) {
  GameFixture g;
  g.StartEndless();
  auto& gm = g.gm();
  for (int i = 0; i < 3; ++i) g.PlaceCube(64, {-6.0f + 6.0f * i, 0, -30});
  g.Shoot();
  g.StepSeconds(0.3f);
  EXPECT_EQ(gm.shootCount, 1);
  gm.ResetLevel(false, false);
  EXPECT_FALSE(gm.BoxNow);
  // The survivors are marked at once although their removal is spread over time. List entries may
  // already be empty references, so they are skipped.
  for (const auto& c : gm.allCellBoxList) {
    if (!c) continue;
    EXPECT_TRUE(c->die);
  }
  // 0.04 s per cube, then a new game.
  ASSERT_TRUE(g.StepUntil([&] { return gm.shootCount == 0 && g.Cubes(true).empty(); }, 2.0f));
  EXPECT_TRUE(g.WaitForLauncher());
  EXPECT_EQ(gm.times, 2);
  EXPECT_EQ(gm.currentMax, 0);
  // A cube is already waiting on the launcher, so this also shows that a waiting cube is not in
  // the list before it is shot.
  EXPECT_TRUE(gm.allCellBoxList.empty());
}

TEST(Session, LeavingToTheMenuClearsTheBoardAtOnce) {
  GameFixture g;
  g.StartEndless();
  for (int i = 0; i < 4; ++i) g.PlaceCube(8, {-7.5f + 5.0f * i, 0, -30});
  g.gm().ClearSceneWhenBackToMenu();
  EXPECT_TRUE(g.Cubes(true).empty());
  // The cubes are gone from the fixture's view immediately, but the pool's child count is read
  // only after a frame.
  g.StepFrames(1);
  EXPECT_EQ(g.gm().shootPool->transform().childCount(), 0u);
}

TEST(Session, FirstMergeTipTargetsAnEqualCube) {
  GameFixture g;
  g.StartEndless();
  auto& gm = g.gm();
  EXPECT_EQ(gm.GetOneOkTarget(), nullptr);
  // The decoy differs from the launcher's cube whatever was drawn: 64 normally, 32 if the launcher
  // holds a 64. It is placed first, so simply taking the first cube would fail.
  g.PlaceCube(gm.cellBoxNow->id == 64 ? 32 : 64, {-5, 0, -30});
  CellBox& same = g.PlaceCube(gm.cellBoxNow->id, {5, 0, -30});
  EXPECT_EQ(gm.GetOneOkTarget(), &same.gameObject());
}

TEST(Session, CubeIdentifiersAreDistinctAndFollowTheSeed) {
  auto ids = [](std::uint64_t seed) {
    GameFixture g(RepoSettings(), seed);
    g.gm().inGame = true;
    g.gm().ResetDefaultValue();
    std::vector<std::string> out;
    // The spacing of 2 exceeds a 2's size of 1.825, so the stacked cubes do not overlap. The
    // identifiers are copied out before the fixture goes.
    for (int i = 0; i < 300; ++i) out.push_back(g.PlaceCube(2, {0, 30.0f + i * 2.0f, -30}, false).onlyID);
    return out;
  };
  const auto a = ids(5);
  const std::set<std::string> distinct(a.begin(), a.end());
  // Three characters from 36 allow 46656 identifiers. Among 300 independent draws a repeat has
  // roughly a 60% chance, so distinctness should not be left to luck when changing the generator.
  EXPECT_EQ(distinct.size(), a.size());
  for (const std::string& s : a) {
    ASSERT_EQ(s.size(), 3u);
    for (char c : s) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) << s;
  }
  EXPECT_EQ(ids(5), a);
  EXPECT_NE(ids(6), a);
}

TEST(FrameRateMeter, SmoothsAndLabelsEveryThreeTenths) {
  GameFixture g;
  g.StartEndless();  // the meter is the HUD's, which the menu does not show
  FPSDisplay* meter = g.gm().fPS.Get();
  ASSERT_NE(meter, nullptr);
  // Three seconds let the smoothed rate settle before it is compared.
  g.world().StepSeconds(3.0f, 1.0f / 30.0f);
  EXPECT_NEAR(meter->fps(), 30.0f, 0.5f);
  EXPECT_EQ(meter->label->text, "30 FPS");
  g.world().StepSeconds(3.0f, 1.0f / 120.0f);
  EXPECT_EQ(meter->label->text, "60 FPS");  // capped
}

}  // namespace
}  // namespace game::test
