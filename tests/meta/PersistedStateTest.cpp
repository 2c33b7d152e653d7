// The settings store as the game leaves it: first-run values of a fresh install, what a second launch
// changes (only the keys rewritten on every load), absent keys, the key table, and the play-time counter
// across launches and pauses.
#include "engine/runtime/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"
#include "game/meta/SaveManager.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace game::test {
namespace {

SceneSettings RepoSettings() {
  const char* dir = std::getenv("CUBESHOT_SOURCE_DIR");
  std::string error;
  auto s = SceneSettings::LoadFile(std::string(dir ? dir : ".") + "/data/scene.json", error);
  if (!s) ADD_FAILURE() << error;
  return s ? *s : SceneSettings{};
}

// One launch of the game on `store`: the scene loads (every first-run writer runs) and a few frames pass.
void Launch(eng::SettingsStore& store, int frames = 3) {
  Prefs::Bind(&store);
  {
    eng::World world({.seed = 3});
    GameScene::Build(world, RepoSettings());
    world.StepFrames(frames);
  }
  Prefs::Bind(nullptr);
}

using Value = std::variant<std::int32_t, std::string>;
std::map<std::string, Value> Dump(const eng::SettingsStore& store) {
  std::map<std::string, Value> out;
  for (const auto& e : store.Snapshot()) {
    out[e.key] = e.isInt ? Value(e.intValue) : Value(e.stringValue);
  }
  return out;
}

TEST(FirstRun, AFreshStoreGetsTheFirstRunValues) {
  auto store = eng::SettingsStore::OpenMemory();
  Launch(*store);

  const std::pair<const char*, int> expected[] = {
      {"gold", 100},     {"mlevel", 1},        {"currentMap", 1},   {"music", 1},       {"sound", 1},
      {"haptic", 1},     {"bomb", 0},          {"wan", 0},          {"card248", 0},     {"usegold", 0},
      {"usedao", 0},     {"addlevel", 0},      {"iospj", 0},        {"jiesuo5", 0},     {"freesk", 0},
      {"playwjone", 0},  {"tiyan", 0},         {"totolTime", 0},    {"jiesuopf", 0},    {"jiesuozhuan", 0},
      {"inlevel", 1},    {"tshcgd", 1},        {"wcmb1", 1},        {"wcmb2", 1},       {"sybs", 1},
      {"wanyd", 1},      {"shootwan", 1},      {"bestsource", 0},   {"bestsourceHD", 0}, {"currentsource", 0},
      {"totolsource", 0}, {"currentbox", 1},   {"skin1", 1},        {"unlockMap0", 1},  {"unlockMap1", 0},
      {"unlockMap99", 0}, {"buildMap0", 0},    {"buildMap99", 0},   {"freeUnlockMap1", 0}, {"freeUnlockMap6", 0},
      {"adUnlockMap1", 0}, {"adUnlockMap6", 0}, {"adBuildMap1", 0}, {"adBuildMap6", 0}, {"roll", 1},
  };
  for (const auto& [key, value] : expected) {
    EXPECT_TRUE(store->HasKey(key)) << key;
    EXPECT_EQ(store->GetInt(key), value) << key;
  }
  // Written by nobody on a fresh install: they read as absent.
  for (const char* key : {"fcn", "currentsourceHD", "id", "nickname", "freeUnlockMap7", "unlockMap100", "rollPrize"}) {
    EXPECT_FALSE(store->HasKey(key)) << key;
  }
  EXPECT_EQ(Prefs::GetInt(keys::fcn), 0);  // unbound: absent values
  EXPECT_EQ(store->GetInt("currentsourceHD"), 0);
  EXPECT_EQ(store->GetString("nickname"), "");
  EXPECT_EQ(store->GetString("loginTimeSpan"), "nt") << "never read (a headless launch reads no network day)";

  // Every key a launch writes is in the key table, with the type the table gives it.
  for (const auto& e : store->Snapshot()) {
    const KeyInfo* k = FindKey(e.key);
    ASSERT_NE(k, nullptr) << e.key;
    EXPECT_EQ(k->isString, !e.isInt) << e.key;
  }
}

TEST(FirstRun, ANewPlayerIsNotDroppedIntoLevelMode) {
  auto store = eng::SettingsStore::OpenMemory();
  Prefs::Bind(store.get());
  eng::World world({.seed = 3});
  GameManager& gm = GameScene::Build(world, RepoSettings());
  world.StepSeconds(2.0f);
  // The first-run values go in before the controller's load step, so it finds "inlevel" = 1.
  EXPECT_EQ(store->GetInt("inlevel"), 1);
  EXPECT_FALSE(gm.levelMode);
  EXPECT_FALSE(gm.inGame);
  Prefs::Bind(nullptr);
}

TEST(FirstRun, ALaterLaunchRewritesOnlyTheEveryLoadKeys) {
  auto store = eng::SettingsStore::OpenMemory();
  Launch(*store);
  // Play happened: values moved away from their first-run values, and one every-load key was spoilt.
  store->SetInt("gold", 1234);
  store->SetInt("bomb", 3);
  store->SetInt("music", 0);
  store->SetInt("tshcgd", 0);
  store->SetInt("currentsource", 512);
  store->SetInt("bestsource", 900);
  store->SetInt("unlockMap0", 0);
  store->SetInt("buildMap2", 77);
  store->SetString("nickname", "玩家123");
  auto before = Dump(*store);

  Launch(*store);
  auto after = Dump(*store);
  // Exactly these two are rewritten on every load.
  EXPECT_EQ(std::get<std::int32_t>(after["currentsource"]), 0);
  EXPECT_EQ(std::get<std::int32_t>(after["unlockMap0"]), 1);
  before["currentsource"] = 0;
  before["unlockMap0"] = 1;
  EXPECT_EQ(after, before);
}

TEST(FirstRun, AFileStoreKeepsEverythingAcrossLaunches) {
  const auto dir = std::filesystem::temp_directory_path() / ("cubeshot-meta-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::map<std::string, Value> first;
  {
    auto store = eng::SettingsStore::OpenFile(eng::SettingsStore::FileIn(dir));
    ASSERT_TRUE(store->persistent());
    Launch(*store);
    store->SetInt("gold", 4321);
    first = Dump(*store);
  }
  {
    auto store = eng::SettingsStore::OpenFile(eng::SettingsStore::FileIn(dir));
    EXPECT_EQ(Dump(*store), first);
    Launch(*store);
    EXPECT_EQ(Dump(*store), first);  // currentsource was 0 and unlockMap0 1 already
  }
  std::filesystem::remove_all(dir);
}

TEST(KeyTable, IndexedKeysAndUnknownNames) {
  EXPECT_NE(FindKey("buildMap12"), nullptr);
  EXPECT_NE(FindKey("skin7"), nullptr);
  EXPECT_EQ(FindKey("buildMap"), nullptr);     // a family needs its index
  EXPECT_EQ(FindKey("buildMap012"), nullptr);  // no leading zeros
  EXPECT_EQ(FindKey("buildMapx"), nullptr);
  EXPECT_EQ(FindKey("Gold"), nullptr);
  EXPECT_EQ(keys::buildMap(3), "buildMap3");
  EXPECT_TRUE(FindKey("nickname")->isString);
  EXPECT_FALSE(FindKey("id")->isString);
}

TEST(Prefs, TogglesAndCountersFollowTheStoreConventions) {
  auto store = eng::SettingsStore::OpenMemory();
  Prefs::Bind(store.get());
  // Any value other than 1 counts as off, so toggling it turns the switch on.
  const std::pair<int, int> toggles[] = {{1, 0}, {0, 1}, {2, 1}, {-1, 1}};
  for (const auto& [stored, after] : toggles) {
    store->SetInt("music", stored);
    EXPECT_EQ(Prefs::Toggle(keys::music), after == 1) << stored;
    EXPECT_EQ(store->GetInt("music"), after) << stored;
  }
  store->SetInt("gold", 2147483600);
  EXPECT_EQ(Prefs::Add(keys::gold, 1000), 2147483647);  // saturates, never wraps negative
  EXPECT_EQ(Prefs::Add(keys::buildMap, 4, 25), 25);
  EXPECT_EQ(store->GetInt("buildMap4"), 25);
  EXPECT_FALSE(Prefs::SetIfAbsent(keys::gold, 5));
  EXPECT_TRUE(Prefs::SetIfAbsent(keys::tiyan, 5));
  EXPECT_EQ(store->GetInt("tiyan"), 5);
  Prefs::Bind(nullptr);
  // Unbound: reads are absent values, writes are dropped.
  Prefs::SetInt(keys::gold, 9);
  EXPECT_EQ(Prefs::GetInt(keys::gold), 0);
  EXPECT_EQ(Prefs::GetString(keys::nickname), "");
}

// A launch that runs only the play-time counter for `seconds` at `timeScale`.
bool PlayMinutes(eng::SettingsStore& store, float seconds, float timeScale = 1.0f) {
  Prefs::Bind(&store);
  bool maxTime = false;
  {
    eng::World world;
    auto& save = world.CreateObject("SaveManager").AddComponent<SaveManager>();
    save.OnSceneLoaded();
    world.clock().timeScale = timeScale;
    world.StepSeconds(seconds);
    maxTime = save.maxTime;
  }
  Prefs::Bind(nullptr);
  return maxTime;
}

TEST(PlayTime, ThirtyMinutesOverSeveralLaunchesSetMaxTimeForGood) {
  auto store = eng::SettingsStore::OpenMemory();
  EXPECT_FALSE(PlayMinutes(*store, 10.5f * 60.0f));
  EXPECT_EQ(store->GetInt("totolTime"), 10);  // the unfinished half minute is not kept
  EXPECT_FALSE(PlayMinutes(*store, 25.0f * 60.0f, 0.0f));
  EXPECT_EQ(store->GetInt("totolTime"), 10) << "paused minutes count";
  EXPECT_FALSE(PlayMinutes(*store, 12.0f * 60.0f, 0.5f));
  EXPECT_EQ(store->GetInt("totolTime"), 16);  // half speed: half the minutes
  EXPECT_FALSE(PlayMinutes(*store, 13.9f * 60.0f));
  EXPECT_EQ(store->GetInt("totolTime"), 29);
  EXPECT_TRUE(PlayMinutes(*store, 61.0f));
  EXPECT_EQ(store->GetInt("totolTime"), 30);
  // Later launches: set at once, and the counter no longer moves.
  EXPECT_TRUE(PlayMinutes(*store, 0.1f));
  EXPECT_TRUE(PlayMinutes(*store, 5.0f * 60.0f));
  EXPECT_EQ(store->GetInt("totolTime"), 30);
}

}  // namespace
}  // namespace game::test
