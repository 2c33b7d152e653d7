// What the menu itself does: its button groups slide in and out, its canvas fades and takes presses only
// once nearly shown, the quit dialog on Escape, the one-time unlock notices of the skin shop and the lucky
// wheel, the sound and vibration switches, and the entries into the shop, the wheel and the scenes.
#include "MenuFixture.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/app/AudioManager.h"
#include "game/meta/LuckyRoll.h"
#include "game/meta/MapManager.h"
#include "game/meta/SaveManager.h"
#include "game/meta/ShopManager.h"

#include <glm/geometric.hpp>

#include <string>

namespace game::test {
namespace {

bool Shown(const eng::ObjectRef& o) { return o.Get() && o.Get()->activeInHierarchy(); }

float LocalY(const eng::ObjectRef& o) { return o.Get()->transform().localPosition().y; }

int SuccessSounds() {
  int n = 0;
  for (const AudioManager::OneShot& s : AudioManager::instance->RecentOneShots()) {
    n += s.clip && s.clip->name == "success" ? 1 : 0;
  }
  return n;
}

// Into an endless game and straight back through the pause panel.
void PlayAndReturn(MenuGame& g) {
  g.EnterEndless();
  ASSERT_TRUE(g.Tap("PauseBtn"));
  ASSERT_TRUE(g.Tap("BackMenuBtn"));
  ASSERT_TRUE(g.WaitForMenu());
}

TEST(MenuScreen, AChoiceSlidesTheMainButtonsDownAndItsGroupUpAndBack) {
  struct Case {
    const char* open;
    const char* group;
    const char* inside;
    const char* back;
  };
  for (const Case c : {Case{"BaseBtn", "base", "WaterBtn", "BackBaseBtn"},
                       Case{"LevelModeBtn", "level", "StartLevelBtn", "BackLevelBtn"},
                       Case{"NetBtn", "net", "SameSceneBtn", "BackNetBtn"}}) {
    SCOPED_TRACE(c.group);
    MenuGame g;
    MenuManager& menu = g.menu();
    ASSERT_TRUE(g.Tap(c.open));
    g.StepSeconds(menu.speed / 2.0f);
    EXPECT_EQ(menu.group(), "") << "on its way";
    g.StepSeconds(menu.speed / 2.0f);
    EXPECT_EQ(menu.group(), c.group);
    EXPECT_FLOAT_EQ(LocalY(menu.mainBtns), menu.downpos);
    EXPECT_TRUE(g.OnScreen(c.inside));
    EXPECT_FALSE(g.OnScreen(c.open));
    ASSERT_TRUE(g.Tap(c.back));
    g.StepSeconds(menu.speed + 0.02f);
    EXPECT_EQ(menu.group(), "main");
    EXPECT_FALSE(g.OnScreen(c.inside));
  }
}

// The menu fades out at 4 a second from the layout on, refusing presses at once; back in the menu it fades
// in and takes presses again once 0.9 shown.
TEST(MenuScreen, TheMenuFadesAndTakesPressesOnlyOnceNearlyShown) {
  MenuGame g;
  ModeManager& mode = g.mode();
  ASSERT_TRUE(g.Tap("BaseBtn"));
  g.StepSeconds(0.3f);
  g.mode().NewStartBtn(1);
  g.StepSeconds(0.18f + 0.1f);
  EXPECT_NEAR(mode.menuAlpha(), 0.6f, 0.07f);
  g.Tap("WaterBtn");
  g.StepSeconds(0.3f);
  EXPECT_EQ(mode.mode(), "endless") << "the fading menu took a press";
  EXPECT_FLOAT_EQ(mode.menuAlpha(), 0.0f);
  EXPECT_FALSE(mode.menuui->gameObject().activeSelf()) << "put away under the game";

  ASSERT_TRUE(g.WaitForLauncher(1.0f));
  mode.OnBackMenu();
  g.StepSeconds(0.05f + 0.15f);  // BackUI, then the fade in
  EXPECT_TRUE(mode.menuui->gameObject().activeSelf());
  EXPECT_LT(mode.menuAlpha(), 0.9f);
  ASSERT_TRUE(g.Tap("EndlessBtn"));  // on the screen, but not taken yet
  g.StepSeconds(0.3f);
  EXPECT_EQ(mode.screen(), "menu");
  EXPECT_GE(mode.menuAlpha(), 0.9f);
  ASSERT_TRUE(g.Tap("EndlessBtn"));
  g.StepSeconds(0.2f);
  EXPECT_EQ(mode.mode(), "endless");
}

TEST(MenuScreen, EscapeOpensTheQuitDialogAnywhere) {
  MenuGame g;
  g.TapKey(eng::Key::Escape);
  EXPECT_TRUE(Shown(g.mode().quitpanel));
  ASSERT_TRUE(g.Tap("CancelQuitBtn"));
  EXPECT_FALSE(Shown(g.mode().quitpanel));
  EXPECT_FALSE(g.mode().quitRequested());

  // Over a game and its pause panel too.
  g.EnterEndless();
  ASSERT_TRUE(g.Tap("PauseBtn"));
  g.TapKey(eng::Key::Escape);
  ASSERT_TRUE(g.Tap("QuitBtn"));
  EXPECT_TRUE(g.mode().quitRequested());
}

// The skin notice comes at the first return to the menu after 30 stored minutes of play; its OK stores the
// unlock; the wheel notice comes at the return after that, once. The entries stay shown from then on.
TEST(MenuScreen, TheSkinAndWheelNoticesComeOnceEachInTurn) {
  MenuGame g;
  ModeManager& mode = g.mode();
  PlayAndReturn(g);
  EXPECT_FALSE(Shown(mode.pifuunlockPanel));
  EXPECT_FALSE(g.OnScreen("ShopBtn"));

  g.Find("SaveManager")->GetComponent<SaveManager>()->maxTime = true;
  const int before = SuccessSounds();
  PlayAndReturn(g);
  EXPECT_TRUE(Shown(mode.pifuunlockPanel));
  EXPECT_TRUE(Shown(mode.pifuObj));
  EXPECT_EQ(SuccessSounds(), before + 1);
  EXPECT_FALSE(Shown(mode.zhuanpanUnlockPanel));
  ASSERT_TRUE(g.Tap("pifuunlockPanelOkBtn"));
  EXPECT_FALSE(Shown(mode.pifuunlockPanel));
  EXPECT_EQ(g.Key("jiesuopf"), 1);
  EXPECT_EQ(g.Key("jiesuozhuan"), 0);

  PlayAndReturn(g);
  EXPECT_TRUE(Shown(mode.zhuanpanUnlockPanel));
  EXPECT_FALSE(Shown(mode.pifuunlockPanel));
  EXPECT_EQ(g.Key("jiesuozhuan"), 1);
  ASSERT_TRUE(g.Tap("zhuanpanUnlockPanelOkBtn"));

  PlayAndReturn(g);
  EXPECT_FALSE(Shown(mode.zhuanpanUnlockPanel));
  EXPECT_FALSE(Shown(mode.pifuunlockPanel));
  EXPECT_TRUE(g.OnScreen("ShopBtn"));
  EXPECT_TRUE(g.OnScreen("WheelBtn"));
}

TEST(MenuScreen, TheSkinNoticeNeedsHalfAnHourOrLevelTen) {
  struct Case {
    bool halfAnHour;
    int level;
    bool notice;
  };
  for (const Case c : {Case{false, 1, false}, Case{false, 9, false}, Case{false, 10, true}, Case{true, 1, true}}) {
    SCOPED_TRACE(std::to_string(c.level) + (c.halfAnHour ? " after 30 minutes" : ""));
    MenuGame g;
    g.store().SetInt("mlevel", c.level);
    g.Find("SaveManager")->GetComponent<SaveManager>()->maxTime = c.halfAnHour;
    g.mode().CheckIFUnlockSkinMode();  // the load's and every return's check
    EXPECT_EQ(Shown(g.mode().pifuunlockPanel), c.notice);
    EXPECT_EQ(Shown(g.mode().pifuObj), c.notice);
  }
}

// The menu's switches are the audio manager's: they store the switch, and their pictures follow it, also
// when it was switched in a game.
TEST(MenuScreen, TheSoundAndVibrationSwitchesShowTheStoredSwitch) {
  MenuGame g;
  auto sprite = [&](const char* name) { return g.Find(name)->GetComponent<eng::UiImage>()->spritePath(); };
  EXPECT_EQ(sprite("menuSoundBtn"), "Menu/SoundOn");
  ASSERT_TRUE(g.Tap("menuSoundBtn"));
  EXPECT_EQ(g.Key("music"), 0);
  EXPECT_EQ(sprite("menuSoundBtn"), "Menu/SoundOff");
  ASSERT_TRUE(g.Tap("menuHapticBtn"));
  EXPECT_EQ(g.Key("haptic"), 0);
  EXPECT_EQ(sprite("menuHapticBtn"), "Menu/VibrateOff");

  g.EnterEndless();
  ASSERT_TRUE(g.Tap("audioBtn"));  // the HUD's switch
  EXPECT_EQ(g.Key("music"), 1);
  g.mode().OnBackMenu();
  ASSERT_TRUE(g.WaitForMenu());
  EXPECT_EQ(sprite("menuSoundBtn"), "Menu/SoundOn");
}

// The entries open their managers' own screens; the menu under them takes no press, and closing them
// gives back a whole menu.
TEST(MenuScreen, TheEntriesOpenTheShopTheWheelAndTheSceneScreen) {
  MenuGame g;
  g.store().SetInt("jiesuopf", 1);
  g.store().SetInt("jiesuozhuan", 1);  // both notices were seen
  g.mode().CheckIFUnlockSkinMode();
  g.StepFrames(1);
  ShopManager& shop = *g.gm().shopManager;
  ASSERT_TRUE(g.Tap("ShopBtn"));
  g.StepSeconds(ShopManager::kOpenSeconds + 0.05f);
  EXPECT_TRUE(shop.open());
  EXPECT_FALSE(g.Tap("BaseBtn") && g.menu().group() != "main") << "the shop covers the menu";
  ASSERT_TRUE(g.Tap("OnBack"));
  g.StepSeconds(ShopManager::kCloseSeconds + 0.05f);
  EXPECT_FALSE(shop.open());

  ASSERT_TRUE(g.Tap("WheelBtn"));
  EXPECT_TRUE(Shown(LuckyRoll::instance->panel));
  ASSERT_TRUE(g.Tap("OnClose"));
  g.StepSeconds(0.5f);
  EXPECT_FALSE(Shown(LuckyRoll::instance->panel));

  // The scene screen moves the menu's camera, the rig, and fades the menu's canvas out by itself; back,
  // both are as they were.
  MapManager& map = *g.gm().mapManager.Get()->GetComponent<MapManager>();
  eng::Transform& rig = g.mode().cam1.Get()->transform();
  const glm::vec3 menuPose = rig.position();
  ASSERT_TRUE(g.Tap("ScenesBtn"));
  g.StepSeconds(2.0f);
  EXPECT_TRUE(map.screenOpen());
  EXPECT_LT(g.mode().menuAlpha(), 0.1f);
  EXPECT_GT(glm::distance(rig.position(), menuPose), 1.0f);
  EXPECT_FALSE(g.mode().outDealCan);
  ASSERT_TRUE(g.Tap("OnGetOutMapPanel"));
  g.StepSeconds(2.0f);
  EXPECT_FALSE(map.screenOpen());
  EXPECT_TRUE(g.mode().outDealCan);
  EXPECT_LT(glm::distance(rig.position(), menuPose), 0.01f);
  ASSERT_TRUE(g.WaitForMenu());
  g.EnterEndless();
  EXPECT_EQ(g.mode().mode(), "endless");
}

// A scene trial starts its endless game through the mode switch: the camera moves in and the HUD shows, and
// the menu's own start buttons stay blocked meanwhile.
TEST(MenuScreen, ASceneTrialEntersEndlessThroughTheModeSwitch) {
  MenuGame g;
  g.store().SetInt("tiyan", 1);
  MapManager& map = *g.gm().mapManager.Get()->GetComponent<MapManager>();
  ASSERT_TRUE(g.Tap("ScenesBtn"));
  g.StepSeconds(2.0f);
  map.Click_Nextmap();
  g.StepSeconds(1.5f);
  ASSERT_TRUE(g.Tap("tiyanBtn"));
  EXPECT_TRUE(map.tiyanNow);
  g.mode().NewStartBtn(2);
  EXPECT_FALSE(g.mode().canc) << "a trial blocks the start buttons";
  ASSERT_TRUE(g.StepUntil([&] { return g.mode().screen() == "inMode"; }, 3.0f));
  EXPECT_EQ(g.mode().mode(), "endless");
  EXPECT_TRUE(Shown(g.mode().ingameUI));
  ASSERT_TRUE(g.WaitForLauncher(2.0f));
  g.mode().OnBackMenu();
  ASSERT_TRUE(g.WaitForMenu());
  g.StepSeconds(ModeManager::kRestStep);
  EXPECT_FALSE(map.tiyanNow) << "the rest step ends the trial";
}

}  // namespace
}  // namespace game::test
