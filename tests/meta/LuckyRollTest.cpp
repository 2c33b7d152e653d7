// The lucky wheel: the draw and its table, a million seeded draws against the chances, the speed
// schedule, spins that always stop on the drawn prize's segment and grant exactly it, the free spin of a
// fresh install and of a new day, a second press while the wheel is busy, and a prize that outlives a kill.
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/store/SettingsStore.h"
#include "game/meta/Keys.h"
#include "game/meta/LuckyRoll.h"
#include "game/meta/NetworkTime.h"
#include "game/meta/Prefs.h"
#include "RecordingServices.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace game::test {
namespace {

TEST(LuckyRollDraw, TheTableOfDraws) {
  const float after34 = std::nextafter(34.0f, 100.0f), after985 = std::nextafter(98.5f, 100.0f);
  const std::pair<float, int> cases[] = {{0.0f, 1},  {34.0f, 1},  {after34, 2}, {60.0f, 2},    {75.9f, 3}, {88.9f, 4},
                                         {93.4f, 5}, {96.4f, 6},  {98.5f, 7},   {after985, 8}, {100.0f, 8}};
  for (const auto& [t, prize] : cases) EXPECT_EQ(LuckyRoll::PrizeOf(t), prize) << t;
}

// A wheel of its own in an empty world: the store bound, the network day absent unless a test adds one.
class Wheel : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Bind(store.get());
    world = std::make_unique<eng::World>(eng::WorldOptions{.seed = 11});
    eng::GameObject& o = world->CreateObject("LuckyRoll");
    wheel = &o.AddComponent<LuckyRoll>();
    wheelObject = &world->CreateObject("rotObj");
    wheel->rotObj = wheelObject->ref();
    marker = &world->CreateObject("shake");
    marker->SetActive(false);
    wheel->shake = marker->ref();
    wheel->onPrizeShown = [this](int prize) { shown.push_back(prize); };
    wheel->services = services;
  }
  void TearDown() override {
    world.reset();
    Prefs::Bind(nullptr);
  }
  // Steps until the prize is shown, at most `seconds`.
  bool SpinToTheEnd(float seconds = 20.0f) {
    const std::size_t before = shown.size();
    for (float t = 0; t < seconds && shown.size() == before; t += eng::World::kHeadlessFrameTime) world->Step();
    return shown.size() > before;
  }
  std::unique_ptr<eng::SettingsStore> store = eng::SettingsStore::OpenMemory();
  std::unique_ptr<eng::World> world;
  LuckyRoll* wheel = nullptr;
  eng::GameObject* wheelObject = nullptr;
  eng::GameObject* marker = nullptr;
  std::vector<int> shown;
  std::shared_ptr<RecordingServices> services = std::make_shared<RecordingServices>();
};

// A million draws of the wheel's own stream: each prize within 5 sigma of its share, so a threshold off
// by 0.1 (a shift of 1000 draws) cannot pass.
TEST_F(Wheel, AMillionDrawsFollowTheChances) {
  wheel->OnSceneLoaded();
  constexpr int kDraws = 1000000;
  std::array<int, 9> count{};
  for (int i = 0; i < kDraws; ++i) ++count[static_cast<std::size_t>(LuckyRoll::PrizeOf(wheel->DrawT()))];
  float from = 0.0f;
  for (const LuckyPrize& prize : LuckyRoll::Prizes()) {
    const double p = (prize.upTo - from) / 100.0, expected = kDraws * p;
    const double sigma = std::sqrt(kDraws * p * (1.0 - p));
    EXPECT_LE(std::abs(count[static_cast<std::size_t>(prize.number)] - expected), 5.0 * sigma)
        << "prize " << prize.number << ": " << count[static_cast<std::size_t>(prize.number)] << " of " << expected;
    from = prize.upTo;
  }
}

TEST(LuckyRollSchedule, TheSpeedStepsAndTheStoppingPhase) {
  const std::pair<float, float> at[] = {{0.0f, 77.0f},   {0.19f, 77.0f},  {0.2f, 500.0f},  {0.49f, 500.0f},
                                        {0.5f, 700.0f},  {0.9f, 900.0f},  {1.4f, 1600.0f}, {3.79f, 1600.0f},
                                        {3.8f, 1400.0f}, {4.2f, 1200.0f}, {4.55f, 600.0f}, {4.85f, 400.0f},
                                        {5.1f, 300.0f},  {5.3f, 160.0f},  {9.0f, 160.0f}};
  for (const auto& [t, speed] : at) EXPECT_FLOAT_EQ(LuckyRoll::SpeedAt(t, 77.0f), speed) << t;
  EXPECT_NEAR(LuckyRoll::StopPhaseAt(), 5.45f, 1e-5f);
  // The segments: prize k under the pointer from 45 (k - 1) to 45 k degrees, the stop angles in their middle.
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(LuckyRoll::SegmentAt(22.5f + 45.0f * static_cast<float>(k - 1)), k);
    EXPECT_EQ(LuckyRoll::SegmentAt(45.0f * static_cast<float>(k - 1) + 0.01f), k);
    EXPECT_EQ(LuckyRoll::SegmentAt(45.0f * static_cast<float>(k) - 0.01f), k);
  }
  EXPECT_EQ(LuckyRoll::SegmentAt(-10.0f), 8);
  EXPECT_EQ(LuckyRoll::SegmentAt(725.0f), 1);
}

// Two hundred spins, bought with videos: each stops on its drawn prize's segment, shows that prize and
// grants exactly it, in one go with the clearing of the pending prize.
TEST_F(Wheel, EverySpinStopsOnItsPrizeAndGrantsIt) {
  wheel->OnSceneLoaded();
  for (int spin = 0; spin < 200; ++spin) {
    SCOPED_TRACE(spin);
    wheel->AdBackRot();
    ASSERT_TRUE(wheel->rot);
    const int drawn = wheel->finalTarget;
    const LuckyPrize& prize = LuckyRoll::Prizes()[static_cast<std::size_t>(drawn - 1)];
    EXPECT_EQ(store->GetInt("rollPrize"), drawn) << "kept from the start";
    const int before = Prefs::GetInt(prize.key);
    ASSERT_TRUE(SpinToTheEnd());
    EXPECT_EQ(shown.back(), drawn);
    EXPECT_EQ(LuckyRoll::SegmentAt(wheel->currentz), drawn) << "stopped at " << wheel->currentz;
    EXPECT_EQ(LuckyRoll::SegmentAt(wheelObject->transform().localEulerAngles().z), drawn) << "the wheel shows it";
    EXPECT_EQ(Prefs::GetInt(prize.key), before + prize.amount);
    EXPECT_EQ(store->GetInt("rollPrize"), 0);
    EXPECT_FALSE(wheel->busy());
  }
}

// A fresh install spins free once and shows the marker; then spins ask for a video until a new day,
// which gives the free spin back once per run.
TEST_F(Wheel, TheFreeSpinOfAFreshInstallAndOfANewDay) {
  const std::vector<int>& videos = services->videos;
  auto& time = world->CreateObject("NetworkTime").AddComponent<NetworkTime>();
  wheel->OnSceneLoaded();
  EXPECT_EQ(store->GetInt("roll"), 1);
  EXPECT_TRUE(marker->activeSelf());
  wheel->OnClickRot();
  EXPECT_TRUE(wheel->rot);
  EXPECT_EQ(store->GetInt("roll"), 0);
  EXPECT_TRUE(videos.empty());
  ASSERT_TRUE(SpinToTheEnd());
  wheel->OnClickRot();
  EXPECT_FALSE(wheel->rot);
  EXPECT_EQ(videos, std::vector<int>{LuckyRoll::kVideoEvent}) << "no free spin left: a video";
  wheel->CheckIfHaveFree();
  EXPECT_EQ(store->GetInt("roll"), 0) << "not a new day";

  time.isNextday = true;
  marker->SetActive(false);
  wheel->CheckIfHaveFree();
  EXPECT_EQ(store->GetInt("roll"), 1);
  EXPECT_TRUE(marker->activeSelf());
  wheel->OnClickRot();
  ASSERT_TRUE(SpinToTheEnd());
  wheel->CheckIfHaveFree();
  EXPECT_EQ(store->GetInt("roll"), 0) << "the new day gave its spin once this run";
  wheel->OnClickRot();
  EXPECT_EQ(videos.size(), 2u);
}

// Pressing again while the wheel turns, or in the moment between its stop and the prize, does nothing:
// no second draw, no second spin spent, the first prize granted once.
TEST_F(Wheel, PressesWhileBusyDoNothing) {
  wheel->OnSceneLoaded();
  store->SetInt("roll", 5);
  wheel->OnClickRot();
  const int drawn = wheel->finalTarget;
  world->StepSeconds(1.0f);
  wheel->OnClickRot();
  wheel->AdBackRot();
  EXPECT_EQ(wheel->finalTarget, drawn);
  EXPECT_EQ(store->GetInt("roll"), 0);
  while (wheel->rot) world->Step();
  ASSERT_TRUE(wheel->busy()) << "stopped, the prize not shown yet";
  store->SetInt("roll", 1);
  wheel->OnClickRot();
  EXPECT_FALSE(wheel->rot);
  EXPECT_EQ(store->GetInt("roll"), 1);
  ASSERT_TRUE(SpinToTheEnd());
  EXPECT_EQ(shown, std::vector<int>{drawn});
}

// The game is killed while the wheel turns: the spin is spent and its prize kept; the next launch grants
// and shows it, once.
TEST_F(Wheel, APrizeOutlivesAKill) {
  wheel->OnSceneLoaded();
  wheel->OnClickRot();
  const int drawn = wheel->finalTarget;
  const LuckyPrize& prize = LuckyRoll::Prizes()[static_cast<std::size_t>(drawn - 1)];
  world->StepSeconds(2.0f);
  const int before = Prefs::GetInt(prize.key);
  world.reset();  // killed: nothing more of this run happens
  EXPECT_EQ(store->GetInt("roll"), 0);
  EXPECT_EQ(store->GetInt("rollPrize"), drawn);

  SetUp();  // the next launch, on the same store
  wheel->OnSceneLoaded();
  EXPECT_EQ(shown, std::vector<int>{drawn});
  EXPECT_EQ(Prefs::GetInt(prize.key), before + prize.amount);
  EXPECT_EQ(store->GetInt("rollPrize"), 0);
  wheel->OnSceneLoaded();
  EXPECT_EQ(shown.size(), 1u) << "granted once";
  // A pending value that is no prize is dropped.
  store->SetInt("rollPrize", 42);
  wheel->OnSceneLoaded();
  EXPECT_EQ(store->GetInt("rollPrize"), 0);
  EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
}  // namespace game::test
