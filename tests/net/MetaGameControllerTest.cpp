// The opening layout and the cube identifiers.
#include "game/net/MetaGameController.h"

#include "engine/runtime/Random.h"
#include "game/net/OnlyId.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace game::test {
namespace {

const PositionBox kMarkerBox{{-15.0f, -11.0f, -10.0f}, {15.0f, 11.0f, 10.0f}};

bool None(std::string_view) { return false; }

TEST(GetRandomInitData, TwoToFourCubesAtOppositeSignsOnTheTwoSides) {
  // Collects the sizes over all the seeds, so the last check shows that 2, 3 and 4 do occur and no
  // other size does.
  std::set<std::size_t> counts;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    eng::Random random(seed);
    const RandomInitData d = MetaGameController::GetRandomInitData(random, None);
    ASSERT_EQ(d.send.cubes.size(), d.own.cubes.size());
    counts.insert(d.send.cubes.size());
    std::set<std::string> ids;
    for (std::size_t i = 0; i < d.send.cubes.size(); ++i) {
      const CubeRecord& s = d.send.cubes[i];
      const CubeRecord& o = d.own.cubes[i];
      EXPECT_NE(std::find(MetaGameController::str.begin(), MetaGameController::str.end(), s.value),
                MetaGameController::str.end());
      EXPECT_EQ(o.value, s.value);
      EXPECT_EQ(o.onlyID, s.onlyID);
      EXPECT_TRUE(ids.insert(s.onlyID).second) << "identifier repeated: " << s.onlyID;
      // The own cube is the sent one negated: a sent (1.23, -0.45, 0) is placed at (-1.23, 0.45,
      // 0) here. A z of minus zero still compares equal.
      EXPECT_EQ(o.position, -s.position);
      EXPECT_LE(std::abs(s.position.x), 5.0f);
      EXPECT_LE(std::abs(s.position.y), 1.0f);
      EXPECT_EQ(s.position.z, 0.0f);
    }
    // What the receiver reads is exactly what the sender placed, mirrored.
    std::string text;
    d.send.Write(text);
    const auto read = OpeningLayout::Read(text, kMarkerBox);
    ASSERT_TRUE(read.ok()) << text;
    // Exact equality needs positions that already have two decimals when drawn; a finer value
    // would be rounded by the text and the two sides would differ slightly.
    EXPECT_EQ(*read, d.send) << text;
  }
  EXPECT_EQ(counts, (std::set<std::size_t>{2, 3, 4}));
}

TEST(GetRandomInitData, TheTextHasTheLayoutForm) {
  eng::Random random(3);
  const RandomInitData d = MetaGameController::GetRandomInitData(random, None);
  std::string text;
  d.send.Write(text);
  // "{count}|{value},{id},{a}^{b}^0,0^0^0^0=..."
  ASSERT_EQ(text.substr(0, 2), std::to_string(d.send.cubes.size()) + "|");
  // Two characters are enough for the head because the count is a single digit.
  std::string expected = text.substr(0, 2);
  for (const CubeRecord& r : d.send.cubes) {
    char a[16], b[16];
    // Formats x and y apart from Write, so the check does not lean on the code under test; %.2f
    // follows the C locale and needs one with a decimal point.
    std::snprintf(a, sizeof a, "%.2f", static_cast<double>(r.position.x));
    std::snprintf(b, sizeof b, "%.2f", static_cast<double>(r.position.y));
    expected += std::to_string(r.value) + "," + r.onlyID + "," + a + "^" + b + "^0,0^0^0^0=";
  }
  EXPECT_EQ(text, expected);
}

TEST(GetRandomInitData, AvoidsIdentifiersInUse) {
  eng::Random probe(11);
  const RandomInitData first = MetaGameController::GetRandomInitData(probe, None);
  std::set<std::string> taken;
  for (const CubeRecord& r : first.send.cubes) taken.insert(r.onlyID);
  eng::Random random(11);  // the same draws, now with those identifiers taken
  // The same seed would draw the identifiers of the first layout again, so this passes only if a
  // taken one is drawn anew.
  const RandomInitData d = MetaGameController::GetRandomInitData(
      random, [&](std::string_view id) { return taken.count(std::string(id)) > 0; });
  for (const CubeRecord& r : d.send.cubes) EXPECT_EQ(taken.count(r.onlyID), 0u) << r.onlyID;
}

TEST(GetRandomOnlyID, DrawsFromTheGivenGeneratorAndRedrawsWhileTaken) {
  eng::Random a(5), b(5);
  const std::string id = MetaGameController::GetRandomOnlyID(a, None);
  EXPECT_TRUE(IsOnlyId(id));
  EXPECT_EQ(MetaGameController::GetRandomOnlyID(b, None), id);  // reproducible for a seed

  eng::Random c(5);
  const std::string other = MetaGameController::GetRandomOnlyID(c, [&](std::string_view s) { return s == id; });
  EXPECT_NE(other, id);
  EXPECT_TRUE(IsOnlyId(other));
}

TEST(GetRandomOnlyID, FindsTheLastFreeIdentifierAndNoneWhenAllAreTaken) {
  eng::Random random(9);
  // One identifier of 36 * 36 * 36 = 46656 is free, and it must be found for certain, not only
  // when a draw happens to hit it; with none free the empty string is the answer.
  EXPECT_EQ(MetaGameController::GetRandomOnlyID(random, [](std::string_view s) { return s != "zz7"; }), "zz7");
  EXPECT_EQ(MetaGameController::GetRandomOnlyID(random, [](std::string_view) { return true; }), "");
}

TEST(OnlyId, ThreeCharactersOfDigitsAndLowercaseLetters) {
  EXPECT_EQ(OnlyIdIndex("000"), 0);
  EXPECT_EQ(OnlyIdIndex("zzz"), kOnlyIdCount - 1);
  // Base 36 with a as 10 and b as 11: 361 * 36 + 11 = 13007.
  EXPECT_EQ(OnlyIdIndex("a1b"), (10 * 36 + 1) * 36 + 11);
  // The last entry is three bytes but two characters, so a length check on bytes alone would let
  // it through.
  for (const char* bad : {"", "ab", "abcd", "ABC", "a b", "a-b", "a_b", "\xc3\xa9x"}) EXPECT_FALSE(IsOnlyId(bad)) << bad;
}

}  // namespace
}  // namespace game::test
