// Property test over random seeded boards: what the packer writes reads back to the mirrored board, writes
// again to the same bytes, survives a second mirroring, and does not depend on the locale.
#include "game/net/BoardMessage.h"
#include "game/net/MetaGameController.h"

#include "engine/runtime/Random.h"
#include "NetFixture.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace game::test {
namespace {

constexpr int kBoards = 300;
constexpr float kEps = 1e-4f;  // float noise on top of the two-decimal rounding

struct RandomBoard {
  std::deque<std::string> ids;
  std::vector<BoardCube> cubes;
  std::int32_t score = 0;
  bool lose = false;
};

glm::quat RandomRotation(eng::Random& r) {
  glm::quat q;
  do {
    q = glm::quat(r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f));
  } while (glm::dot(q, q) < 0.01f);
  return glm::normalize(q);
}

// Up to 60 cubes of every value, anywhere in the lane and up to 9 beyond it (flying, bouncing).
RandomBoard MakeBoard(std::uint64_t seed, const BoardSpace& space) {
  eng::Random r(seed);
  RandomBoard b;
  b.score = r.Range(0, 2000000);
  b.lose = r.Range(0, 1) == 1;
  const int n = r.Range(0, 60);
  const PositionBox box = space.lane.Widened(9.0f);
  for (int i = 0; i < n; ++i) {
    b.ids.push_back(MetaGameController::GetRandomOnlyID(r, [&](std::string_view id) {
      for (const auto& taken : b.ids) {
        if (taken == id) return true;
      }
      return false;
    }));
    const glm::vec3 p(r.Range(box.min.x, box.max.x), r.Range(box.min.y, box.max.y), r.Range(box.min.z, box.max.z));
    b.cubes.push_back({1 << r.Range(1, 16), b.ids.back(), p, RandomRotation(r)});
  }
  return b;
}

// Every text the packer sends for the board, one call per frame until the split is through.
std::vector<std::string> SendAll(const RandomBoard& b, const BoardSpace& space) {
  BoardPacker packer;
  std::vector<std::string> texts;
  do {
    std::string text;
    BoardMessage{b.score, b.lose, packer.Pack(b.cubes, space)}.Write(text);
    texts.push_back(std::move(text));
  } while (packer.haveNotSendData());
  return texts;
}

float MaxDiff(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = glm::abs(a - b);
  return std::max({d.x, d.y, d.z});
}
// Rotations up to sign: q and -q are the same rotation.
float MaxDiff(const glm::quat& a, const glm::quat& b) {
  float plus = 0.0f, minus = 0.0f;
  for (int i = 0; i < 4; ++i) {
    plus = std::max(plus, std::abs(a[i] - b[i]));
    minus = std::max(minus, std::abs(a[i] + b[i]));
  }
  return std::min(plus, minus);
}

// Reads every text; the records by identifier, each exactly once.
std::map<std::string, CubeRecord> ReadAll(const std::vector<std::string>& texts, const BoardSpace& sender) {
  std::map<std::string, CubeRecord> records;
  for (const std::string& text : texts) {
    const auto m = BoardMessage::Read(text, sender.PeerBox());
    EXPECT_TRUE(m.ok()) << TextErrorText(m.error()) << ": " << text;
    if (!m) continue;
    std::string again;
    m->Write(again);
    EXPECT_EQ(again, text);
    for (const CubeRecord& r : m->pack.cubes) EXPECT_TRUE(records.emplace(r.onlyID, r).second) << r.onlyID;
  }
  return records;
}

void CheckBoard(std::uint64_t seed, const BoardSpace& space) {
  SCOPED_TRACE("seed " + std::to_string(seed) + ", mirror " + std::to_string(space.mirror));
  const RandomBoard board = MakeBoard(seed, space);
  const auto texts = SendAll(board, space);
  EXPECT_EQ(texts.size(), board.cubes.size() <= 14 ? 1u : (board.cubes.size() + 13) / 14);
  const auto received = ReadAll(texts, space);
  ASSERT_EQ(received.size(), board.cubes.size());

  // The receiver sees the sender's board mirrored, to the written two decimals.
  RandomBoard echo;
  for (const BoardCube& c : board.cubes) {
    const CubeRecord& r = received.at(std::string(c.onlyID));
    EXPECT_EQ(r.value, c.id);
    EXPECT_LE(MaxDiff(r.position, MirrorPosition(c.localPosition, space.mirror)), 0.005f + kEps) << r.onlyID;
    EXPECT_LE(MaxDiff(r.rotation, MirrorRotation(c.localRotation)), 0.005f + kEps) << r.onlyID;
    echo.ids.push_back(r.onlyID);
    echo.cubes.push_back({r.value, echo.ids.back(), r.position, r.rotation});
  }

  // Mirrored once more, as if the receiver packed those cubes where it shows them, the board is back where
  // it started.
  const BoardSpace shown{MirrorBox(space.lane, space.mirror), space.mirror};
  const auto back = ReadAll(SendAll(echo, shown), shown);
  ASSERT_EQ(back.size(), board.cubes.size());
  for (const BoardCube& c : board.cubes) {
    const CubeRecord& r = back.at(std::string(c.onlyID));
    EXPECT_EQ(r.value, c.id);
    EXPECT_LE(MaxDiff(r.position, c.localPosition), 0.01f + kEps) << r.onlyID;
    EXPECT_LE(MaxDiff(r.rotation, c.localRotation), 0.01f + kEps) << r.onlyID;
  }
}

TEST(BoardRoundTrip, RandomBoardsOfBothMatches) {
  for (std::uint64_t seed = 1; seed <= kBoards; ++seed) {
    CheckBoard(seed, TwoSceneSpace());
    CheckBoard(seed, SharedSpace());
  }
}

TEST(BoardRoundTrip, TheSameBytesUnderADecimalCommaLocale) {
  std::vector<std::vector<std::string>> plain;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) plain.push_back(SendAll(MakeBoard(seed, TwoSceneSpace()), TwoSceneSpace()));

  DecimalCommaLocale locale;
  if (!locale.ok()) GTEST_SKIP() << "no decimal-comma locale installed (scripts/setup.sh generates de_DE.UTF-8)";
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    const auto texts = SendAll(MakeBoard(seed, TwoSceneSpace()), TwoSceneSpace());
    EXPECT_EQ(texts, plain[seed - 1]) << "seed " << seed << " under " << locale.name();
    for (const std::string& text : texts) EXPECT_TRUE(BoardMessage::Read(text, TwoSceneSpace().PeerBox()).ok());
  }
}

}  // namespace
}  // namespace game::test
