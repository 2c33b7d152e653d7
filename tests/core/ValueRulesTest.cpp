// The pure value rules: exponent, display size, aim mapping, tilt limit, launch force, pool tiers, camera
// bases and template quality thresholds.
#include "game/app/Device.h"
#include "game/core/GameManager.h"
#include "game/scene/SceneSettings.h"

#include <gtest/gtest.h>

#include <array>

namespace game {
namespace {

// Checks the game's number rules by calling static functions with plain values, without a world or
// a session, so the tests need no order among themselves. The tables sit on the edges of each
// range, which fixes the side a boundary value belongs to. The last test covers the settings
// parser, which returns either a complete settings object or nothing plus an error text. Session
// tests rely on the same figures, so a changed rule can fail in both places.
TEST(ValueRules, MathfDealIsAnExactMatchOnTheSixteenPowers) {
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(GameManager::MathfDeal(1 << k), k) << (1 << k);
  // 17 is the answer for everything outside 2 to 65536. 1 is a power of two but still falls
  // outside, and 131072 is 2 to the 17th yet gets 17 as an out-of-range value.
  for (int v : {0, 1, 3, 6, 100, 131072, -2}) EXPECT_EQ(GameManager::MathfDeal(v), 17) << v;
}

TEST(ValueRules, DealSizeGrowsByRatioTimesBasePerStep) {
  const float b = 2.5f, r = 0.18f;
  // The figures follow base * (1 + ratio * (exponent - base)), with the base used twice. For a 2:
  // 2.5 * (1 + 0.18 * (1 - 2.5)) = 1.825. Scaling the base to 2.0 therefore gives 1.64, not 80% of
  // 1.825.
  EXPECT_FLOAT_EQ(GameManager::DealSize(2, b, r), 1.825f);
  EXPECT_FLOAT_EQ(GameManager::DealSize(4, b, r), 2.275f);
  EXPECT_FLOAT_EQ(GameManager::DealSize(8, b, r), 2.725f);
  EXPECT_FLOAT_EQ(GameManager::DealSize(64, b, r), 4.075f);
  // Anything that is not a power from 2 to 65536 sizes like 65536.
  EXPECT_FLOAT_EQ(GameManager::DealSize(3, b, r), GameManager::DealSize(65536, b, r));
  // MathfDeal gives 17 here and 16 for 65536, so sizing must treat both alike.
  EXPECT_FLOAT_EQ(GameManager::DealSize(131072, b, r), GameManager::DealSize(65536, b, r));
  // The shrink skill scales the base.
  EXPECT_FLOAT_EQ(GameManager::DealSize(2, b * 0.8f, r), 2.0f * (1.0f + 0.18f * (1.0f - 2.0f)));
}

TEST(LauncherRules, AimMappingClampsAt28Degrees) {
  struct Case {
    float drag;  // now x - press x
    float yaw;
  };
  // 15 units of drag make one degree, so the limit of 28 is reached at 420 and longer drags add
  // nothing.
  const Case cases[] = {{0, 0}, {15, 1}, {420, 28}, {1000, 28}, {-420, -28}, {-1000, -28}, {-150, -10}};
  for (const Case& c : cases) {
    // The axis takes the drag with its sign reversed and AimYaw turns it back, so a positive drag
    // ends as a positive yaw. Changing one sign alone would mirror the aim.
    const float axis = GameManager::ClampAxisX(-c.drag);
    EXPECT_NEAR(GameManager::AimYaw(axis), c.yaw, 1e-5f) << "drag " << c.drag;
  }
}

TEST(LauncherRules, TiltLimitByValue) {
  // The limit starts at 18 degrees and loses 2 per doubling, down to 8 for a 64. It applies to
  // both sides, and a smaller yaw such as 5 passes unchanged.
  const std::array<std::pair<int, float>, 6> limits{{{2, 18}, {4, 16}, {8, 14}, {16, 12}, {32, 10}, {64, 8}}};
  for (auto [value, limit] : limits) {
    EXPECT_FLOAT_EQ(GameManager::MaxBoxAngleFor(value, 28.0f), limit) << value;
    EXPECT_FLOAT_EQ(GameManager::MaxBoxAngleFor(value, -28.0f), -limit) << value;
    EXPECT_FLOAT_EQ(GameManager::MaxBoxAngleFor(value, 5.0f), 5.0f) << value;
  }
  for (int value : {128, 256, 1024, 3}) {
    // For these values the yaw has no influence: the result is 18 even for 0 or -28.
    for (float yaw : {-28.0f, 0.0f, 7.0f, 28.0f}) EXPECT_FLOAT_EQ(GameManager::MaxBoxAngleFor(value, yaw), 18.0f);
  }
}

TEST(LauncherRules, LaunchForceByValue) {
  const std::array<std::pair<int, float>, 7> forces{
      {{2, 3900}, {4, 3950}, {8, 4000}, {16, 4050}, {32, 4100}, {64, 4150}, {128, 4200}}};
  // The magnitude grows by 50 per doubling from 3900, and the returned force is negative.
  for (auto [value, magnitude] : forces) EXPECT_FLOAT_EQ(GameManager::LaunchForce(value), -magnitude) << value;
}

TEST(PoolRules, TierBoundariesAndDrawBoundaries) {
  // The same draw, 34, lands differently by tier: below 256 position 0 owns draws 0 to 34, from
  // 256 on only 0 to 29.
  EXPECT_EQ(GameManager::PoolPositionFor(255, 34), 0);
  EXPECT_EQ(GameManager::PoolPositionFor(256, 34), 1);
  // The first five positions hold 35 + 30 + 25 + 20 + 15 = 125 chances, so draw 124 is the last of
  // position 4.
  EXPECT_EQ(GameManager::PoolPositionFor(255, 124), 4);
  EXPECT_EQ(GameManager::PoolPositionFor(255, 125), 5);
  EXPECT_EQ(GameManager::PoolPositionFor(0, 0), 0);
  EXPECT_EQ(GameManager::PoolPositionFor(0, 129), 5);
}

TEST(PoolRules, ChancesOutOf130PerTier) {
  struct Tier {
    int currentMax;
    std::array<int, 6> chances;
  };
  // The first five tiers appear with their lowest and highest largest value. Each row must add up
  // to 130, or the count below cannot match.
  const Tier tiers[] = {
      {0, {35, 30, 25, 20, 15, 5}},       {255, {35, 30, 25, 20, 15, 5}},
      {256, {30, 35, 25, 20, 15, 5}},     {1023, {30, 35, 25, 20, 15, 5}},
      {1024, {20, 25, 35, 25, 15, 10}},   {4095, {20, 25, 35, 25, 15, 10}},
      {4096, {10, 25, 30, 35, 20, 10}},   {16383, {10, 25, 30, 35, 20, 10}},
      {16384, {10, 20, 30, 35, 20, 15}},  {65535, {10, 20, 30, 35, 20, 15}},
      {65536, {5, 20, 30, 35, 25, 15}},   {1 << 20, {5, 20, 30, 35, 25, 15}},
  };
  for (const Tier& t : tiers) {
    std::array<int, 6> counts{};
    // Running through all 130 possible draws once makes the comparison exact, with no random
    // tolerance.
    for (int a = 0; a <= 129; ++a) ++counts[static_cast<std::size_t>(GameManager::PoolPositionFor(t.currentMax, a))];
    EXPECT_EQ(counts, t.chances) << "currentMax " << t.currentMax;
  }
}

TEST(CameraRules, BaseSizeByLargestValue) {
  // Upper limits are inclusive: 512 still has base 24 and 513 moves to 25.
  const std::pair<int, float> cases[] = {{0, 23},       {500, 23},    {501, 24},  {512, 24},  {513, 25},
                                         {1024, 25},    {1025, 25.5}, {2048, 25.5}, {4096, 26}, {4097, 26.5},
                                         {8192, 26.5},  {8193, 27},   {65536, 27}};
  for (auto [max, base] : cases) EXPECT_FLOAT_EQ(GameManager::CamBase(max), base) << max;
}

TEST(CameraRules, DeviceClassByScreenShape) {
  EXPECT_EQ(Device::ScreenClassFor(1080, 2340), 1);  // 9:19.5
  // The class comes from height divided by width, and an exact limit belongs to the taller class.
  // Precision matters here: a float quotient of 2.1 compared with a double 2.1 would fall just
  // below it.
  EXPECT_EQ(Device::ScreenClassFor(1000, 2100), 1);  // exactly 2.1
  EXPECT_EQ(Device::ScreenClassFor(1080, 1920), 2);  // 16:9
  EXPECT_EQ(Device::ScreenClassFor(1000, 1700), 2);  // exactly 1.7
  EXPECT_EQ(Device::ScreenClassFor(1536, 2048), 3);  // 4:3 tablet
}

TEST(QualityRules, TemplateByLowestFrameRate) {
  EXPECT_EQ(GameManager::QualityFor(200.0f), CubeQuality::High);
  // Lower limits are inclusive: 40, 24 and 15 keep the better template, and a tenth less drops one
  // step.
  EXPECT_EQ(GameManager::QualityFor(40.0f), CubeQuality::High);
  EXPECT_EQ(GameManager::QualityFor(39.9f), CubeQuality::Mid);
  EXPECT_EQ(GameManager::QualityFor(24.0f), CubeQuality::Mid);
  EXPECT_EQ(GameManager::QualityFor(23.9f), CubeQuality::Low);
  EXPECT_EQ(GameManager::QualityFor(15.0f), CubeQuality::Low);
  EXPECT_EQ(GameManager::QualityFor(14.9f), CubeQuality::VeryLow);
}

TEST(SceneSettingsFile, BadInputGivesAClearErrorAndNoSettings) {
  std::string error;
  EXPECT_FALSE(SceneSettings::Parse("{", error));
  EXPECT_NE(error.find("scene settings"), std::string::npos);
  // A misspelt key is an error carrying its full path, so a typing mistake cannot quietly leave a
  // default in force.
  EXPECT_FALSE(SceneSettings::Parse(R"({"session": {"coldtme": 1}})", error));
  EXPECT_NE(error.find("session.coldtme: unknown setting"), std::string::npos) << error;
  // Numbers in quotes are not converted when they come from JSON, unlike in Set below, which takes
  // its value as text.
  EXPECT_FALSE(SceneSettings::Parse(R"({"session": {"jumpRate": "30"}})", error));
  EXPECT_NE(error.find("session.jumpRate: expected an integer"), std::string::npos) << error;
  EXPECT_FALSE(SceneSettings::Parse(R"({"physics": {"cubeMass": -1}})", error));
  EXPECT_NE(error.find("physics.cubeMass"), std::string::npos) << error;
  EXPECT_FALSE(SceneSettings::Parse(R"({"lane": {"farZ": 10}})", error));
  EXPECT_FALSE(SceneSettings::LoadFile("/nonexistent/scene.json", error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);

  auto ok = SceneSettings::Parse(R"({"session": {"coldtime": 0.5}, "lane": {"nextPosition": [1, 2, 3]}})", error);
  ASSERT_TRUE(ok) << error;
  EXPECT_FLOAT_EQ(ok->session.coldtime, 0.5f);
  EXPECT_FLOAT_EQ(ok->lane.nextPosition.z, 3.0f);
  EXPECT_FLOAT_EQ(ok->session.sizeRatio, 0.18f);  // untouched values keep their defaults
  SceneSettings s;
  EXPECT_TRUE(s.Set("session.jumpRate", "100", error));
  EXPECT_EQ(s.session.jumpRate, 100);
  // 100 is the highest accepted rate, so 101 fails on range, not on format.
  EXPECT_FALSE(s.Set("session.jumpRate", "101", error));
  EXPECT_FALSE(s.Set("nope", "1", error));
}

}  // namespace
}  // namespace game
