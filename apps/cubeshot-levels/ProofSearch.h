// Proofs that a level can be won: a seed and the shots (times and aims) that win it, replayed in a fresh
// run exactly as the game replays an input script. The search bot finds one when none is stored: it tries
// every aim 2 degrees apart across the launcher's ±28 degrees for the next shot, plays each out in a fresh
// run (the world cannot be copied, so every try replays the shots before it), keeps the most promising few
// boards (a beam), and goes on shot by shot until one wins.
#pragma once

#include "apps/cubeshot-levels/LevelRun.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace levels {

struct Proof {
  std::uint64_t seed = 1;
  std::vector<Shot> shots;
};

struct ProofPlay {
  Outcome outcome = Outcome::Playing;
  int stepsLeft = 0;
};

class ProofSearch {
 public:
  static constexpr float kMaxYaw = 28.0f;
  static constexpr float kYawStep = 2.0f;
  static constexpr int kBeam = 6;
  // The next shot waits for the board to come to rest, or this long after the shot before.
  static constexpr double kMaxWait = 3.0;
  // A proof's last shot has this long to win.
  static constexpr double kFinish = 6.0;

  ProofSearch(const game::SceneSettings& settings, const game::LevelData& table, int number)
      : settings_(settings), table_(table), number_(number) {}

  // Plays `proof` in a fresh run.
  ProofPlay Replay(const Proof& proof) const;
  // Searches with the world seeded `seed`; nothing when no proof was found within `maxTries` plays.
  std::optional<Proof> Search(std::uint64_t seed, int maxTries = 6000);

  int tries() const { return tries_; }

 private:
  struct Node {
    std::vector<Shot> shots;
    double next = 0.0;  // when the next shot may be made
    double score = 0.0;
  };
  // Plays `shots` and scores the board when the next shot may be made; won or lost end the play.
  struct Tried {
    Outcome outcome = Outcome::Playing;
    std::optional<double> next;
    double score = 0.0;
  };
  Tried Try(std::uint64_t seed, const std::vector<Shot>& shots);
  static double Score(LevelRun& run);

  const game::SceneSettings& settings_;
  const game::LevelData& table_;
  int number_;
  int tries_ = 0;
};

}  // namespace levels
