// The scene screen through the real scene: opening and closing with the camera and the canvases, browsing
// (which wraps both ways), the states of scene 1, a scene being built, a completed one and a locked one, the
// unlock and its +10 % boosts (free, then for a video; none before the scene before is open or without the
// network's day; a best-score boost spent for nothing; a new day for the first scene shown only), the
// build boosts, videos that end without their reward, trials, the admin key and the bars.
#include "MetaGame.h"

#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "game/app/EffectManager.h"
#include "game/content/island/Islands.h"
#include "game/meta/MapManager.h"
#include "game/meta/NetworkTime.h"
#include "game/meta/ShopManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game::test {
namespace {

constexpr const char* kBuilt = "<color=#FFFFFF><size=40>已建造</size>\n<size=58>";

eng::Camera& CameraOf(MapManager& map) { return *map.cam.Get()->GetComponent<eng::Camera>(); }

// Opens the screen from the menu and lets the camera and the canvases get there.
void Open(MetaGame& g) {
  g.Click("ScenesBtn");
  g.Step(1.5f);
}

// Browses to scene n by the arrows, as the player would, and lets the slide and the pulse end.
void BrowseTo(MetaGame& g, int n) {
  for (int tries = 0; g.map().currentSelect != n; ++tries) {
    ASSERT_LT(tries, 20) << "the arrows do not browse to scene " << n;
    g.Click(g.map().currentSelect < n ? "right_Arrow" : "left_Arrow");
    g.Step(1.0f);
  }
}

TEST(SceneScreen, OpensOntoTheIslandAndClosesBackToTheMenuPose) {
  MetaGame g;
  g.Launch();
  MapManager& map = g.map();
  eng::Camera& cam = CameraOf(map);
  const glm::vec3 menuAt = cam.transform().position();
  const float menuSize = cam.orthographicSize;
  EXPECT_FALSE(g.Shown("infoPanel"));
  EXPECT_EQ(map.mapInfo_canvs->alpha, 0.0f);
  ASSERT_TRUE(g.Shown("red"));

  map.OnGetInMapPanel();
  EXPECT_TRUE(map.mapInfo_canvs->blocksRaycasts) << "the screen takes the presses at once";
  g.Step(0.05f);
  EXPECT_GT(map.mapInfo_canvs->alpha, 0.0f);
  EXPECT_LT(map.mapInfo_canvs->alpha, 1.0f);
  g.Step(2.0f);
  EXPECT_EQ(map.mapInfo_canvs->alpha, 1.0f);
  EXPECT_NEAR(cam.transform().position().y, map.screenHeight, 0.01f);
  EXPECT_NEAR(cam.orthographicSize, map.screenSize, 0.01f);
  EXPECT_TRUE(map.dealMove) << "the camera holds the screen's pose while it is open";
  EXPECT_FALSE(g.Shown("red")) << "no red line over the island";
  EXPECT_TRUE(g.Shown("infoPanel"));
  EXPECT_EQ(g.Text("map_nameText"), "青草村庄");
  EXPECT_FALSE(g.gm().BoxNow) << "the launcher's cube goes";

  g.Click("backBtn");
  EXPECT_FALSE(map.mapInfo_canvs->blocksRaycasts);
  g.Step(2.5f);
  EXPECT_FALSE(map.dealMove);
  EXPECT_EQ(cam.transform().position(), menuAt) << "exactly the menu's pose again";
  EXPECT_EQ(cam.orthographicSize, menuSize);
  EXPECT_EQ(map.mapInfo_canvs->alpha, 0.0f);
  EXPECT_TRUE(g.Shown("red"));
  EXPECT_FALSE(g.Shown("infoPanel"));
}

TEST(SceneScreen, SceneOneIsOwnedWithoutBarsOrBoost) {
  MetaGame g;
  g.Launch();
  Open(g);
  EXPECT_EQ(g.Text("map_infoText"), "已获得");
  EXPECT_FALSE(g.Shown("buildProgressBar"));
  EXPECT_FALSE(g.Shown("unlockProgressBar"));
  EXPECT_FALSE(g.Shown("addBuildBtn"));
  EXPECT_TRUE(g.Shown("completeTip"));
  EXPECT_EQ(g.map().circelImg->color, g.map().stateColor[1]);
  EXPECT_FALSE(g.Shown("left_Arrow")) << "nothing before scene 1";
  EXPECT_TRUE(g.Shown("right_Arrow"));
  EXPECT_TRUE(g.Shown("backBtn"));
  EXPECT_FALSE(g.Shown("chooseBtn"));
}

// Right from the last scene shows the first, left from the first the last; the row slides to the scene
// shown, the camera pulses out and back, and the theme follows the number before it wraps.
TEST(SceneScreen, BrowsingWrapsBothWays) {
  MetaGame g;
  g.Launch();
  Open(g);
  MapManager& map = g.map();
  eng::GameObject& row = *map.maps_Parent.Get();
  map.Click_Lastmap();
  EXPECT_EQ(map.currentSelect, 7);
  EXPECT_EQ(EffectManager::instance->theme(), 1) << "there is no theme 0: the one in use stays";
  EXPECT_TRUE(map.dooo);
  g.Step(0.3f);
  EXPECT_FALSE(g.Shown("infoPanel")) << "the panel is away while the camera pulses out";
  EXPECT_GT(CameraOf(map).orthographicSize, map.screenSize);
  g.Step(1.2f);
  EXPECT_FALSE(map.dooo);
  EXPECT_TRUE(g.Shown("infoPanel"));
  EXPECT_NEAR(CameraOf(map).orthographicSize, map.screenSize, 0.01f);
  EXPECT_FLOAT_EQ(row.transform().localPosition().x, 40.0f - 40.0f * 7);
  EXPECT_EQ(g.Text("map_nameText"), "天空花园");
  for (int n = 1; n <= 7; ++n)
    EXPECT_EQ(row.transform().children()[static_cast<std::size_t>(n - 1)]->gameObject().activeSelf(), n == 7) << n;

  map.Click_Nextmap();
  EXPECT_EQ(map.currentSelect, 1);
  EXPECT_EQ(EffectManager::instance->theme(), 8) << "past the last scene: the theme of 8";
  g.Step(1.2f);
  EXPECT_FLOAT_EQ(row.transform().localPosition().x, 0.0f);
  EXPECT_EQ(g.Text("map_nameText"), "青草村庄");

  // Leaving shows the scene in use again, in its own state of building.
  g.Click("right_Arrow");
  g.Step(1.0f);
  g.Click("OnGetOutMapPanel");
  EXPECT_EQ(map.currentSelect, 1);
  EXPECT_FLOAT_EQ(row.transform().localPosition().x, 0.0f);
  for (int n = 2; n <= 7; ++n) EXPECT_EQ(map.ColouredParts(n), 0) << "scene " << n << " shows its building again";
}

TEST(SceneScreen, ASceneBeingBuiltShowsItsShareTaskAndBoost) {
  MetaGame g;
  g.Installed();
  g.Set("unlockMap1", 1);
  g.Set("buildMap1", 5000);
  g.Launch();
  Open(g);
  BrowseTo(g, 2);
  MapManager& map = g.map();
  EXPECT_EQ(g.Text("map_infoText"), std::string(kBuilt) + "25.0%</size></color>");
  EXPECT_EQ(g.Text("buildValuText"), "5000/20000");
  EXPECT_EQ(g.Text("buildTipText"), "使用场景累计得分达到\n20000分\n完成建造任务");
  EXPECT_TRUE(g.Shown("buildProgressBar"));
  EXPECT_FALSE(g.Shown("unlockProgressBar"));
  EXPECT_TRUE(g.Shown("addBuildBtn"));
  EXPECT_FALSE(g.Shown("completeTip"));
  EXPECT_EQ(map.circelImg->color, map.stateColor[2]);
  EXPECT_TRUE(g.Shown("chooseBtn")) << "not the scene in use";
  EXPECT_FALSE(g.Shown("backBtn"));
  EXPECT_EQ(map.ColouredParts(2), Islands::PartCount(2)) << "shown whole on the screen";

  g.Click("chooseBtn");
  EXPECT_EQ(g.Key("currentMap"), 2);
  EXPECT_EQ(map.currentMap, 2);
  g.Step(2.0f);
  EXPECT_EQ(map.ColouredParts(2), MapManager::BuildShowCount(5000, 20000, Islands::FenceCount(2), Islands::PartCount(2)));
}

// Points from play, the build video or the admin key that reach the target store twice the target, so every
// part shows, and the scene is owned whole.
TEST(SceneScreen, ACompletedSceneStoresTwiceItsTargetAllColoured) {
  MetaGame g;
  g.Installed();
  g.Set("unlockMap2", 1);
  g.Set("currentMap", 3);
  g.Set("buildMap2", 39000);
  g.Launch();
  MapManager& map = g.map();
  map.InGameDealSource(1500);
  EXPECT_EQ(g.Key("buildMap2"), 80000);
  g.Step(0.7f);
  EXPECT_EQ(map.ColouredParts(3), Islands::PartCount(3));
  Open(g);
  EXPECT_EQ(g.Text("map_infoText"), "已获得");
  EXPECT_FALSE(g.Shown("buildProgressBar"));
  EXPECT_FALSE(g.Shown("addBuildBtn"));
  EXPECT_EQ(map.circelImg->color, map.stateColor[1]);
  map.InGameDealSource(700);
  EXPECT_EQ(g.Key("buildMap2"), 80000) << "a whole scene stays at twice its target";
}

TEST(SceneScreen, ALockedSceneShowsItsConditionAndProgress) {
  MetaGame g;
  g.Installed();
  g.Set("totolsource", 5000);
  g.Launch("2026-03-10");
  Open(g);
  BrowseTo(g, 2);
  MapManager& map = g.map();
  EXPECT_EQ(g.Text("map_infoText"), "<color=#FFFFFF><size=35>累计得分达到\n20000解锁</size></color>");
  EXPECT_EQ(g.Text("unlockPorgressText"), "5000/20000");
  EXPECT_FLOAT_EQ(map.unlockProcess, 0.25f);
  EXPECT_TRUE(g.Shown("locker"));
  EXPECT_TRUE(g.Shown("unlockProgressBar"));
  EXPECT_FALSE(g.Shown("buildProgressBar"));
  EXPECT_FALSE(g.Shown("unlockItBtn"));
  EXPECT_FALSE(g.Shown("tiyanBtn")) << "no trial card";
  EXPECT_FALSE(g.Shown("chooseBtn")) << "a locked scene cannot be used";
  EXPECT_TRUE(g.Shown("backBtn"));
  EXPECT_EQ(map.circelImg->color, map.stateColor[0]);
  EXPECT_EQ(map.fillBuildAmount->fillAmount(), 0.0f);
  map.OnClickChoose();
  EXPECT_EQ(g.Key("currentMap"), 1) << "nor chosen by a press left over";
}

// Which +10 % unlock button a locked scene shows, by the state of the day.
TEST(SceneScreen, TheUnlockBoostButtonFollowsTheDayAndTheSceneBefore) {
  struct Case {
    const char* name;
    const char* day;  // "" no network day
    int scene;
    bool sceneBeforeOpen;
    int freeUsed, adUsed;
    bool shown, freeLabel;
  };
  const Case cases[] = {
      {"today's free boost", "2026-03-10", 3, true, 0, 0, true, true},
      {"free used: the video", "2026-03-10", 3, true, 1, 0, true, false},
      {"both used", "2026-03-10", 3, true, 1, 1, false, false},
      {"the scene before is locked", "2026-03-10", 3, false, 0, 0, false, false},
      {"no network day", "", 3, true, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MetaGame g;
    g.Installed();
    g.store().SetString("loginTimeSpan", "2026-03-10");
    g.Set("unlockMap1", c.sceneBeforeOpen ? 1 : 0);
    g.Set("freeUnlockMap2", c.freeUsed);
    g.Set("adUnlockMap2", c.adUsed);
    g.Launch(c.day);
    Open(g);
    BrowseTo(g, c.scene);
    EXPECT_EQ(g.Shown("addUnlockBtn"), c.shown);
    if (c.shown) {
      EXPECT_EQ(g.Shown("addUnlckShow0"), c.freeLabel);
      EXPECT_EQ(g.Shown("addUnlckShow1"), !c.freeLabel);
    }
  }
}

// The free boost adds a tenth of the amount at once; the second one asks for a video, whose reward adds
// the next tenth to the scene it was asked for; then there is none until a new day. On a best-score
// condition the boost is spent and changes nothing.
TEST(SceneScreen, UnlockBoostsFreeThenForAVideo) {
  MetaGame g;
  g.Installed();
  g.store().SetString("loginTimeSpan", "2026-03-10");
  g.Set("totolsource", 5000);
  g.Launch("2026-03-10");
  Open(g);
  BrowseTo(g, 2);
  g.Click("addUnlockBtn");
  EXPECT_EQ(g.Key("totolsource"), 7000);
  EXPECT_EQ(g.Key("freeUnlockMap1"), 1);
  EXPECT_EQ(g.Text("unlockPorgressText"), "7000/20000");
  EXPECT_TRUE(g.Shown("addUnlckShow1")) << "the next one is for a video";

  g.Click("addUnlockBtn");
  EXPECT_TRUE(g.map().addUnlocking);
  EXPECT_FALSE(g.Shown("addUnlockBtn"));
  g.map().Click_Nextmap();
  EXPECT_EQ(g.map().currentSelect, 2) << "no browsing while the video runs";
  g.WatchVideo();
  EXPECT_FALSE(g.map().addUnlocking);
  EXPECT_EQ(g.Key("totolsource"), 9000);
  EXPECT_EQ(g.Key("adUnlockMap1"), 1);
  EXPECT_EQ(g.Text("unlockPorgressText"), "9000/20000");
  EXPECT_FALSE(g.Shown("addUnlockBtn")) << "today's boosts are spent";

  // Scene 6 asks for the best score: its boosts are spent for nothing.
  for (int n = 1; n <= 4; ++n) g.Set("unlockMap" + std::to_string(n), 1);
  g.Set("bestsource", 100);
  BrowseTo(g, 6);
  g.Click("addUnlockBtn");
  EXPECT_EQ(g.Key("freeUnlockMap5"), 1);
  EXPECT_EQ(g.Key("bestsource"), 100);
  EXPECT_EQ(g.Text("unlockPorgressText"), "100/60000");
}

// A new day gives the daily boosts back once per run: the unlock boosts of the first locked scene shown,
// the five build videos of the first scene under construction shown.
TEST(SceneScreen, ANewDayGivesBoostsBackToTheFirstSceneShownOnly) {
  MetaGame g;
  g.Installed();
  g.store().SetString("loginTimeSpan", "2026-03-09");
  for (int n : {1, 2}) g.Set("unlockMap" + std::to_string(n), 1);  // scenes 2, 3 being built
  for (int n : {1, 2, 3, 4}) {
    g.Set("freeUnlockMap" + std::to_string(n), 1);
    g.Set("adUnlockMap" + std::to_string(n), 1);
    g.Set("adBuildMap" + std::to_string(n), 5);
  }
  g.Launch("2026-03-10");
  ASSERT_TRUE(g.day().isNextday);
  Open(g);
  BrowseTo(g, 2);
  EXPECT_EQ(g.Key("adBuildMap1"), 0);
  EXPECT_TRUE(g.Shown("addBuildBtn"));
  BrowseTo(g, 3);
  EXPECT_EQ(g.Key("adBuildMap2"), 5) << "the day went to scene 2";
  EXPECT_FALSE(g.Shown("addBuildBtn"));
  BrowseTo(g, 4);
  EXPECT_EQ(g.Key("freeUnlockMap3"), 0);
  EXPECT_EQ(g.Key("adUnlockMap3"), 0);
  EXPECT_TRUE(g.Shown("addUnlckShow0"));
  g.Set("unlockMap3", 1);
  BrowseTo(g, 5);
  EXPECT_EQ(g.Key("freeUnlockMap4"), 1) << "the day went to scene 4";
  EXPECT_FALSE(g.Shown("addUnlockBtn"));
}

// Each build video adds a tenth of the target to the scene that asked for it; five a day.
TEST(SceneScreen, FiveBuildVideosADay) {
  MetaGame g;
  g.Installed();
  g.Set("unlockMap4", 1);
  g.Set("adBuildMap4", 3);
  g.Launch();
  Open(g);
  BrowseTo(g, 5);
  for (int video = 4; video <= 5; ++video) {
    SCOPED_TRACE(video);
    g.Click("addBuildBtn");
    EXPECT_TRUE(g.map().addBuilding);
    g.WatchVideo();
    EXPECT_FALSE(g.map().addBuilding);
    EXPECT_EQ(g.Key("adBuildMap4"), video);
    EXPECT_EQ(g.Key("buildMap4"), 9000 * (video - 3));
  }
  EXPECT_FALSE(g.Shown("addBuildBtn"));
  EXPECT_EQ(g.Text("buildValuText"), "18000/90000");
}

// A video that ends without its reward ends the wait and gives the button back (browsing works again); no
// video at all does too, except for the unlock, which then happens without one.
TEST(SceneScreen, AVideoWithoutItsRewardGivesTheButtonBack) {
  enum class Ending { ClosedEarly, FailsToPlay, NoneReady };
  struct Case {
    const char* name;
    const char* button;
    Ending ending;
    bool unlocked;
  };
  const Case cases[] = {
      {"unlock boost closed early", "addUnlockBtn", Ending::ClosedEarly, false},
      {"unlock boost fails to play", "addUnlockBtn", Ending::FailsToPlay, false},
      {"unlock boost with no video", "addUnlockBtn", Ending::NoneReady, false},
      {"build boost closed early", "addBuildBtn", Ending::ClosedEarly, false},
      {"build boost fails to play", "addBuildBtn", Ending::FailsToPlay, false},
      {"build boost with no video", "addBuildBtn", Ending::NoneReady, false},
      {"unlock closed early", "unlockItBtn", Ending::ClosedEarly, false},
      {"unlock fails to play", "unlockItBtn", Ending::FailsToPlay, false},
      {"unlock with no video", "unlockItBtn", Ending::NoneReady, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MetaGame g;
    g.Installed();
    g.store().SetString("loginTimeSpan", "2026-03-10");
    g.Set("freeUnlockMap1", 1);  // the unlock boost asks for a video
    const bool build = std::string(c.button) == "addBuildBtn";
    if (build) g.Set("unlockMap1", 1);
    if (std::string(c.button) == "unlockItBtn") g.Set("totolsource", 20000);
    SceneSettings s = MetaGame::Settings();
    s.ads.rewarded.failPlay = c.ending == Ending::FailsToPlay;
    s.ads.rewarded.noAdReady = c.ending == Ending::NoneReady;
    g.Launch("2026-03-10", s);
    Open(g);
    BrowseTo(g, 2);
    const int points = g.Key("buildMap1"), total = g.Key("totolsource");
    g.Click(c.button);
    if (c.ending == Ending::ClosedEarly) g.CloseVideoEarly();
    else g.Step(0.5f);
    MapManager& map = g.map();
    EXPECT_FALSE(map.addUnlocking || map.addBuilding || map.unlockAready) << "still waiting";
    EXPECT_EQ(g.Key("buildMap1"), points);
    EXPECT_EQ(g.Key("unlockMap1") != 0, c.unlocked || build);
    if (!c.unlocked) {
      EXPECT_EQ(g.Key("totolsource"), total) << "nothing paid";
      EXPECT_TRUE(g.Shown(c.button)) << "the button is back";
    }
    map.Click_Nextmap();
    EXPECT_EQ(map.currentSelect, 3) << "browsing again";
  }
}

// The condition met: the unlock, for a video, owns the scene and shows it to be built.
TEST(SceneScreen, UnlockingForAVideo) {
  MetaGame g;
  g.Installed();
  g.Set("mlevel", 11);
  // The skin shop's and the wheel's notices, due at this level, were seen: none covers the screen.
  g.Set("totolTime", 1);
  g.Set("jiesuopf", 1);
  g.Set("jiesuozhuan", 1);
  g.Set("unlockMap1", 1);
  g.Launch();
  Open(g);
  BrowseTo(g, 3);
  MapManager& map = g.map();
  EXPECT_TRUE(g.Shown("unlockItBtn"));
  EXPECT_FALSE(g.Shown("addUnlockBtn"));
  EXPECT_FALSE(g.Shown("tiyanBtn"));
  g.Click("unlockItBtn");
  EXPECT_TRUE(map.unlockAready);
  g.WatchVideo();
  EXPECT_FALSE(map.unlockAready);
  EXPECT_EQ(g.Key("unlockMap2"), 1);
  EXPECT_EQ(g.Text("map_infoText"), std::string(kBuilt) + "0.0%</size></color>");
  EXPECT_EQ(g.Text("buildValuText"), "0/40000");
  EXPECT_TRUE(g.Shown("buildProgressBar"));
  EXPECT_FALSE(g.Shown("locker"));
  EXPECT_TRUE(g.Shown("chooseBtn"));
  EXPECT_TRUE(g.Shown("addBuildBtn"));
  EXPECT_EQ(map.circelImg->color, map.stateColor[2]);
}

// A trial card plays one endless game in a locked scene: the card is spent, the screen closes, the game
// starts 0.8 s later in the trial scene, and 0.05 s after that the scene in use is stored again. Nothing is
// built meanwhile and the shop and the screen stay shut; back at the menu the scene in use returns.
TEST(SceneScreen, ATrialPlaysOneGameInALockedScene) {
  MetaGame g;
  g.Installed();
  g.Set("tiyan", 1);
  g.Launch("2026-03-10");
  Open(g);
  BrowseTo(g, 4);
  MapManager& map = g.map();
  ASSERT_TRUE(g.Shown("tiyanBtn"));
  g.Click("tiyanBtn");
  EXPECT_EQ(g.Key("tiyan"), 0);
  EXPECT_TRUE(map.tiyanNow);
  EXPECT_FALSE(map.screenOpen());
  EXPECT_EQ(g.Key("currentMap"), 4) << "the trial's scene, for the game's start";
  g.Step(0.7f);
  EXPECT_FALSE(g.gm().inGame);
  g.Step(0.12f);
  EXPECT_TRUE(g.gm().inGame) << "the endless game has started";
  EXPECT_EQ(EffectManager::instance->theme(), 4);
  g.Step(0.1f);
  EXPECT_EQ(g.Key("currentMap"), 1) << "the scene in use again";
  EXPECT_EQ(map.currentMap, 1);
  EXPECT_FALSE(map.admin);
  EXPECT_FLOAT_EQ(map.maps_Parent.Get()->transform().localPosition().x, 40.0f - 40.0f * 4) << "played in scene 4";

  map.InGameDealSource(5000);
  EXPECT_EQ(g.Key("buildMap3"), 0);
  g.shop().OnGetInShop();
  EXPECT_FALSE(g.shop().open());
  map.OnGetInMapPanel();
  EXPECT_FALSE(map.screenOpen());

  map.Reset();
  EXPECT_FALSE(map.tiyanNow);
  EXPECT_EQ(map.currentSelect, 1);
  EXPECT_FLOAT_EQ(map.maps_Parent.Get()->transform().localPosition().x, 0.0f);
  EXPECT_EQ(map.ColouredParts(4), 0);
}

TEST(SceneScreen, TheAdminKeyBuildsTheSceneShown) {
  MetaGame g;
  g.Installed();
  g.Set("unlockMap1", 1);
  g.Set("currentMap", 2);
  g.Launch();
  eng::InputSystem::Of(g.world()).SetScript(eng::InputScript().KeyTap(g.world().clock().unscaledTime, eng::Key::B));
  g.Step(0.2f);
  const int points = g.Key("buildMap1");
  EXPECT_GE(points, MapManager::kAdminPointsMin);
  EXPECT_LE(points, MapManager::kAdminPointsMax);
  g.Step(0.7f);
  EXPECT_EQ(g.map().ColouredParts(2), MapManager::BuildShowCount(points, 20000, Islands::FenceCount(2), Islands::PartCount(2)));
}

// The bars move towards their share faster the longer the game has run, and never past it.
TEST(SceneScreen, TheBarsSettleOnTheirShareWithoutOvershooting) {
  MetaGame g;
  g.Installed();
  g.Set("unlockMap1", 1);
  g.Set("buildMap1", 15000);
  g.Launch();
  Open(g);
  BrowseTo(g, 2);
  eng::UiImage& bar = *g.map().buildProgressImg.Get();
  EXPECT_GT(bar.fillAmount(), 0.0f);
  EXPECT_LT(bar.fillAmount(), 0.75f) << "a young game's bars creep";
  g.Step(100.0f);
  EXPECT_FLOAT_EQ(bar.fillAmount(), 0.75f);
  g.Step(1.0f);
  EXPECT_FLOAT_EQ(bar.fillAmount(), 0.75f) << "the factor is never above 1";
}

// The menu's scene entry marks what waits on the screen (a trial card here) from the load on: the marker
// is made with the menu, after the scene screen's load step decided it.
TEST(SceneScreen, TheMenuEntryIsMarkedFromTheLoadOn) {
  MetaGame g;
  g.Installed();
  g.Set("tiyan", 1);
  g.Launch();
  ASSERT_TRUE(g.map().shake.Get());
  EXPECT_TRUE(g.map().shake.Get()->activeInHierarchy());
}

}  // namespace
}  // namespace game::test
