// The two-scene match's receiver in the scene, with board mirroring: every hostile or malformed text is
// dropped and counted and leaves the mirrors as they were, the next good text applies; a new mirror starts
// at the opponent's own coordinates and glides to its target; mirrors are display only.
#include "MatchFixture.h"
#include "RefusedBoards.h"

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/GameManager.h"
#include "game/net/CellBoxSync.h"
#include "game/net/EnemyCurrentCell.h"
#include "game/net/MetaGameController.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace game::test {
namespace {

struct Seen {
  int value;
  glm::vec3 target;
  bool operator==(const Seen&) const = default;
};

std::map<std::string, Seen> Mirrors(MatchFixture& f) {
  std::map<std::string, Seen> out;
  f.meta().enemyCurrentCell->ForEach([&](const std::string& id, FollowingCube& c) {
    const auto* sync = dynamic_cast<CellBoxSync*>(&c);
    out[id] = {sync ? sync->id : 0, c.syncPosition};
  });
  return out;
}

MatchFixture& Mirroring(MatchFixture& f) {
  f.gm().sync = true;
  f.ReachMatch(BattleType::notsamescene);
  return f;
}

TEST(BoardReceiver, EveryRefusedTextIsCountedAndChangesNothingAndTheNextOneApplies) {
  MatchFixture f;
  Mirroring(f);
  std::int64_t rejected = 0;
  for (const Refused& c : kRefusedBoards) {
    SCOPED_TRACE(c.label);
    f.OpponentSends(kEarlier);
    const auto before = Mirrors(f);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(f.gm().currentEnemySorce, 7);

    f.OpponentSends(Swap(kBoard, c.from, c.to));
    EXPECT_EQ(f.meta().stats.rejected(TextKind::kBoard), ++rejected);
    EXPECT_EQ(Mirrors(f), before);
    EXPECT_EQ(f.gm().currentEnemySorce, 7);
    EXPECT_FALSE(f.gm().enemylose);

    f.OpponentSends(kBoard);
    EXPECT_EQ(f.gm().currentEnemySorce, 120);
    const auto after = Mirrors(f);
    ASSERT_EQ(after.size(), 2u) << "the two cubes of the board; q00 gone";
    EXPECT_EQ(after.at("zz9").value, 64);
    EXPECT_EQ(after.at("zz9").target, glm::vec3(3.5f, 1.0f, -60.0f));
  }
  EXPECT_EQ(f.meta().stats.rejectedTotal(), rejected);
}

// A hostile peer may send thousands of broken texts: each kind and reason is logged once, all are counted.
TEST(BoardReceiver, ARefusedTextIsLoggedOncePerKindAndReason) {
  MatchFixture f;
  Mirroring(f);
  auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
  auto previous = spdlog::default_logger();
  spdlog::set_default_logger(std::make_shared<spdlog::logger>("receiver-test", sink));
  for (int i = 0; i < 20; ++i) f.OpponentSends(Swap(kBoard, "|4#", "|3#"));     // a value that is no power of two
  for (int i = 0; i < 20; ++i) f.OpponentSends(Swap(kBoard, "#a1b#", "#A1B#"));  // an identifier in capitals
  spdlog::set_default_logger(previous);
  const auto lines = sink->last_formatted();
  const auto dropped = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("dropped the opponent's") != std::string::npos;
  });
  EXPECT_EQ(dropped, 2);
  EXPECT_EQ(f.meta().stats.rejected(TextKind::kBoard), 40);
}

TEST(BoardReceiver, ANewMirrorStartsAtTheOpponentsOwnCoordinatesAndGlidesToItsTarget) {
  MatchFixture f;
  Mirroring(f);
  // The opponent's cube at its own local (1, 2, -10), written mirrored as (-1, 2, -82).
  f.OpponentSends("5,0,0|1|4#a1b#-1.00^2.00^-82.00#0.00^1.00^0.00^0.00=");
  FollowingCube* c = f.meta().enemyCurrentCell->Find("a1b");
  ASSERT_NE(c, nullptr);
  const eng::Transform& t = c->transform();
  EXPECT_LT(glm::distance(t.localPosition(), glm::vec3(1.0f, 2.0f, -10.0f)), 0.3f);
  EXPECT_LT(glm::distance(t.position(), glm::vec3(-1.0f, 2.0f, -82.0f)), 0.3f);
  // Display only: kinematic, on a layer of its own, no value label.
  EXPECT_TRUE(c->rb.Get()->isKinematic());
  EXPECT_EQ(c->gameObject().layer(), f.world().LayerFromName(CellBoxSync::kLayer));
  EXPECT_EQ(c->gameObject().tag(), "Untagged");
  // Retargeted, it closes the distance step by step and never overshoots.
  f.OpponentSends("5,0,0|1|4#a1b#5.00^2.00^-70.00#0.00^1.00^0.00^0.00=");
  float last = glm::distance(c->transform().position(), glm::vec3(5.0f, 2.0f, -70.0f));
  for (int i = 0; i < 60; ++i) {
    f.StepFrames(1);
    const float now = glm::distance(c->transform().position(), glm::vec3(5.0f, 2.0f, -70.0f));
    EXPECT_LE(now, last + 1e-4f);
    last = now;
  }
  EXPECT_LT(last, 0.01f) << "still " << last << " away";
}

TEST(BoardReceiver, FramesOfTheOwnEntryAndOfStrangersAreNotApplied) {
  MatchFixture f;
  Mirroring(f);
  f.script().Frame(f.nextFrame++, {{f.script().playerId, "9,0,0|1|4#own#0.00^1.00^-60.00#0.00^1.00^0.00^0.00="},
                                   {"4000004", "9,0,0|1|4#str#0.00^1.00^-60.00#0.00^1.00^0.00^0.00="}});
  f.StepFrames(1);
  EXPECT_TRUE(Mirrors(f).empty());
  EXPECT_EQ(f.gm().currentEnemySorce, 0);
}

}  // namespace
}  // namespace game::test
