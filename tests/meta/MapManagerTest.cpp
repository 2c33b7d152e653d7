// The scene-building game without its screen: the unlock conditions, the build display over the real
// islands (how many parts are coloured at each share of the target, the pop, the grey twins), points from
// play, the row of islands, the attention marker, and a stored scene or skin that cannot be in use.
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/store/SettingsStore.h"
#include "game/content/island/Islands.h"
#include "game/core/GameManager.h"
#include "game/meta/MapManager.h"
#include "game/meta/MapUnlock.h"
#include "game/meta/Prefs.h"
#include "game/meta/ShopManager.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneSettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace game::test {
namespace {

TEST(BuildDisplay, PartsShownAtEachShareOfTheTarget) {
  // N = 14 parts, W = 3 of them the fence, T = 100000.
  const std::pair<double, int> cases[] = {{0.0, 0}, {0.1, 1}, {0.2, 3}, {0.5, 7}, {1.0, 11}, {2.0, 14}, {-0.1, 0}, {0.05, 0}};
  for (const auto& [share, k] : cases)
    EXPECT_EQ(MapManager::BuildShowCount(static_cast<int>(share * 100000), 100000, 3, 14), k) << share;
  EXPECT_EQ(MapManager::BuildShowCount(500, 0, 3, 14), 0) << "no target";
  EXPECT_EQ(MapManager::BuildShowCount(500, 1000, 3, 0), 0) << "no parts";
  EXPECT_EQ(MapManager::BuildShowCount(1000, 1000, 20, 14), 14) << "never past the last part";
}

class Unlock : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Bind(store.get());
    unlock = &world.CreateObject("MapManager").AddComponent<MapUnlock>();
    unlock->values = {20000, 10, 20, 3000, 60000, 7};
    unlock->SetTypes({4, 1, 0, 2, 3, 5});
  }
  void TearDown() override { Prefs::Bind(nullptr); }
  std::unique_ptr<eng::SettingsStore> store = eng::SettingsStore::OpenMemory();
  eng::World world;
  MapUnlock* unlock = nullptr;
};

// Each kind counts its own key, is boosted by a tenth of its amount there (the best score not at all),
// and says what it needs.
TEST_F(Unlock, EachKindCountsBoostsAndSays) {
  store->SetInt("totolsource", 1500);
  store->SetInt("mlevel", 4);
  store->SetInt("addlevel", 2);
  store->SetInt("usedao", 6);
  store->SetInt("usegold", 900);
  store->SetInt("bestsource", 12345);
  struct Case {
    int scene;
    int current, afterBoost;
    const char* text;
  };
  const Case cases[] = {
      {2, 1500, 3500, "累计得分达到\n20000解锁"},
      {3, 5, 6, "关卡模式通过第10关后解锁"},
      {4, 6, 8, "累计消耗20个局内道具解锁"},
      {5, 900, 1200, "累计消费3000金币后解锁"},
      {6, 12345, 12345, "无尽模式最高分达到60000解锁"},  // the boost is spent for nothing
      {7, 3500, 3500, "连续登陆游戏7天解锁"},           // login days read the total score; 7 / 10 = 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    EXPECT_EQ(unlock->GetValueNeed(c.scene), unlock->values[static_cast<std::size_t>(c.scene - 2)]);
    EXPECT_EQ(unlock->GetValueCurrent(c.scene), c.current);
    unlock->AddCurrentValue(c.scene - 1);
    EXPECT_EQ(unlock->GetValueCurrent(c.scene), c.afterBoost);
    EXPECT_EQ(unlock->GetMapUnlockInfo(c.scene - 1), c.text);
  }
  // Conditions that do not exist.
  for (int k : {0, 7, -3}) {
    EXPECT_EQ(unlock->GetMapUnlockInfo(k), "null");
    EXPECT_EQ(unlock->GetValueCurrent(k + 1), 0);
    const auto before = store->Snapshot().size();
    unlock->AddCurrentValue(k);
    EXPECT_EQ(store->Snapshot().size(), before);
  }
  EXPECT_EQ(unlock->GetValueNeed(1), 0) << "scene 1 needs nothing";
}

// The whole scene, islands and all, on a store the test prepares.
class Scenes : public ::testing::Test {
 protected:
  // An install that has run before: the scene families are there (a fresh one would zero them first).
  void Installed() {
    store->SetInt("unlockMap0", 1);
    store->SetInt("buildMap0", 0);
  }
  void Launch() {
    const char* dir = std::getenv("CUBESHOT_SOURCE_DIR");
    std::string error;
    auto settings = SceneSettings::LoadFile(std::string(dir ? dir : ".") + "/data/scene.json", error);
    ASSERT_TRUE(settings) << error;
    Prefs::Bind(store.get());
    world = std::make_unique<eng::World>(eng::WorldOptions{.seed = 2});
    gm = &GameScene::Build(*world, *settings);
    map = gm->mapManager.Get()->GetComponent<MapManager>();
  }
  void TearDown() override {
    world.reset();
    Prefs::Bind(nullptr);
  }
  int GreyShown(int scene) const {
    int shown = 0;
    for (eng::Transform* t : map->mapBuildCopmsNoColor[static_cast<std::size_t>(scene - 2)].Get()->transform().children())
      shown += t->gameObject().activeSelf() ? 1 : 0;
    return shown;
  }
  std::unique_ptr<eng::SettingsStore> store = eng::SettingsStore::OpenMemory();
  std::unique_ptr<eng::World> world;
  GameManager* gm = nullptr;
  MapManager* map = nullptr;
};

TEST_F(Scenes, TheRowHoldsEveryIslandWithItsPartsInBuildOrder) {
  Launch();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->mapCount, 7);
  eng::GameObject* row = map->maps_Parent.Get();
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->transform().children().size(), 7u);
  for (int n = 1; n <= 7; ++n) EXPECT_FLOAT_EQ(row->transform().children()[static_cast<std::size_t>(n - 1)]->localPosition().x, 40.0f * (n - 1));
  EXPECT_FLOAT_EQ(row->transform().localPosition().x, 0.0f) << "scene 1 in use";
  ASSERT_EQ(map->mapBuildCopms.size(), 6u);
  for (int n = 2; n <= 7; ++n) {
    const auto coloured = map->mapBuildCopms[static_cast<std::size_t>(n - 2)].Get()->transform().children();
    const auto grey = map->mapBuildCopmsNoColor[static_cast<std::size_t>(n - 2)].Get()->transform().children();
    ASSERT_EQ(coloured.size(), static_cast<std::size_t>(Islands::PartCount(n)));
    ASSERT_EQ(grey.size(), coloured.size());
    EXPECT_EQ(coloured[0]->gameObject().name(), "Fence1");
    EXPECT_EQ(map->ColouredParts(n), 0) << "nothing built on a fresh install";
    EXPECT_EQ(GreyShown(n), static_cast<int>(grey.size()));
  }
  map->currentSelect = 4;
  map->SetOne();
  EXPECT_FLOAT_EQ(row->transform().localPosition().x, 0.0f);
}

// Scene 4 (16 ... parts, a fence of 5, a target of 60000) at each share of its target; a part that turns
// to colour pops and settles at its own size; the grey twins are the rest.
TEST_F(Scenes, TheBuildDisplayColoursTheFirstPartsAndPopsThem) {
  Installed();
  store->SetInt("currentMap", 4);
  store->SetInt("unlockMap3", 1);
  Launch();
  EXPECT_FLOAT_EQ(map->maps_Parent.Get()->transform().localPosition().x, 40.0f - 40.0f * 4);
  const int parts = Islands::PartCount(4), fence = Islands::FenceCount(4), target = 60000;
  for (double share : {0.0, 0.1, 0.2, 0.5, 1.0, 2.0, 0.2}) {
    SCOPED_TRACE(share);
    store->SetInt("buildMap3", static_cast<int>(share * target));
    map->DealTargetSelectShow(3);
    const int k = MapManager::BuildShowCount(static_cast<int>(share * target), target, fence, parts);
    EXPECT_EQ(map->ColouredParts(4), k);
    EXPECT_EQ(GreyShown(4), parts - k);
    world->StepSeconds(0.7f);  // the pops end
  }
  const auto coloured = map->mapBuildCopms[2].Get()->transform().children();
  for (eng::Transform* t : coloured) EXPECT_NEAR(t->localScale().x, 1.0f, 1e-4f) << t->gameObject().name();

  // The pop: out of nothing, past its size, then home.
  store->SetInt("buildMap3", 0);
  map->DealTargetSelectShow(3);
  store->SetInt("buildMap3", target / 5);
  map->DealTargetSelectShow(3);
  eng::Transform& first = *coloured[0];
  EXPECT_NEAR(first.localScale().x, 0.1f, 1e-4f);
  world->StepSeconds(0.32f);
  EXPECT_GT(first.localScale().y, 1.1f);
  world->StepSeconds(0.4f);
  EXPECT_NEAR(first.localScale().z, 1.0f, 1e-4f);
}

// Points scored in play build the scene shown, and its parts follow; in scene 1 and during a trial nothing.
TEST_F(Scenes, PointsFromPlayBuildTheShownScene) {
  Installed();
  store->SetInt("currentMap", 2);
  store->SetInt("unlockMap1", 1);
  Launch();
  map->InGameDealSource(4000);  // a fifth of 20000: the fence
  EXPECT_EQ(store->GetInt("buildMap1"), 4000);
  EXPECT_EQ(map->ColouredParts(2), Islands::FenceCount(2));
  map->tiyanNow = true;
  map->InGameDealSource(4000);
  EXPECT_EQ(store->GetInt("buildMap1"), 4000);
  map->tiyanNow = false;
  map->currentSelect = 1;
  map->InGameDealSource(4000);
  EXPECT_EQ(store->GetInt("buildMap0"), 0);
}

// A kill in a trial's first moments can leave a locked scene (or one that does not exist) stored as the
// one in use, and a skin the player does not own; the next launch is back on scene 1 and skin 1.
TEST_F(Scenes, AStoredSceneOrSkinThatCannotBeInUseGoesBackToTheFirst) {
  const std::pair<int, int> stored[] = {{5, 4}, {0, 0}, {99, 99}, {-2, -1}};
  for (const auto& [scene, skin] : stored) {
    SCOPED_TRACE(scene);
    store->SetInt("currentMap", scene);
    store->SetInt("currentbox", skin);
    Launch();
    EXPECT_EQ(map->currentMap, 1);
    EXPECT_EQ(map->currentSelect, 1);
    EXPECT_EQ(store->GetInt("currentMap"), 1);
    EXPECT_EQ(store->GetInt("currentbox"), 1);
    TearDown();
  }
  Installed();
  store->SetInt("currentMap", 5);
  store->SetInt("unlockMap4", 1);
  store->SetInt("currentbox", 4);
  store->SetInt("skin4", 1);
  Launch();
  EXPECT_EQ(map->currentMap, 5) << "an unlocked scene stays";
  EXPECT_EQ(store->GetInt("currentbox"), 4) << "an owned skin stays";
  ShopManager* shop = gm->shopManager.Get();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->path.size(), 6u);
  EXPECT_EQ(shop->needGold, (std::vector<int>{0, 800, 1500, 2500, 4000, 6000}));
}

TEST_F(Scenes, TheMarkerShowsForATrialCardOrAMetCondition) {
  Launch();
  eng::GameObject& marker = world->CreateObject("shake");
  map->shake = marker.ref();
  map->DealIfShake();
  EXPECT_FALSE(marker.activeSelf());
  store->SetInt("tiyan", 1);
  map->DealIfShake();
  EXPECT_TRUE(marker.activeSelf());
  store->SetInt("tiyan", 0);
  store->SetInt("totolsource", 20000);  // scene 2's condition met, scene 2 still locked
  map->DealIfShake();
  EXPECT_TRUE(marker.activeSelf());
  store->SetInt("unlockMap1", 1);
  map->DealIfShake();
  EXPECT_FALSE(marker.activeSelf());
}

}  // namespace
}  // namespace game::test
