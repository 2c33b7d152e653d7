// The level checker's work on one level and on a whole table:
//
//   calm start   5 s unshot after the level is built: nothing removed, merged or hit, nothing new, and
//                everything at rest at the end
//   auto player  the auto-aim player plays it with K seeds: how often it wins, the steps it has left when
//                it does, and why it loses (out of steps, stuck: steps left but no shot for 20 s, timeout)
//   proof        the stored proof replays to a win, or the search bot finds one
//
// Levels run in forked processes, `jobs` at a time (one game world per process).
#pragma once

#include "apps/cubeshot-levels/ProofSearch.h"
#include "apps/cubeshot-levels/Proofs.h"
#include "game/level/LevelData.h"
#include "game/scene/SceneSettings.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace levels {

struct CheckOptions {
  int seeds = 20;
  int jobs = 1;
  int searchTries = 6000;
  double autoSeconds = 300.0;  // an auto-player game longer than this is a timeout
  double stuckSeconds = 20.0;  // no shot for this long, with steps left: stuck
};

struct LevelResult {
  int number = 0;
  std::string calm;  // "" when calm, else why not
  int seeds = 0;
  int wins = 0;
  std::vector<int> stepsLeft;  // of each win
  int outOfSteps = 0, stuck = 0, timeout = 0;
  std::string proofFrom;       // "stored", "found", or "" when there is none
  std::optional<Proof> proof;
  int proofStepsLeft = 0;
  int searchTries = 0;
  double searchSeconds = 0.0;
  double seconds = 0.0;        // the whole check of the level, wall clock

  bool ok() const { return calm.empty() && proof.has_value(); }
  double winRate() const { return seeds > 0 ? static_cast<double>(wins) / seeds : 0.0; }
  nlohmann::json ToJson() const;
  static LevelResult FromJson(const nlohmann::json& j);
};

// "" when level `number` starts calm, else what moved.
std::string CheckCalm(const game::SceneSettings& settings, const game::LevelData& table, int number);
// The auto player's games of level `number` with seeds 1..options.seeds, into `result`.
void CheckAutoPlayer(const game::SceneSettings& settings, const game::LevelData& table, int number,
                     const CheckOptions& options, LevelResult& result);
// The whole check of one level; `stored` is its stored proof, if any.
LevelResult CheckLevel(const game::SceneSettings& settings, const game::LevelData& table, int number,
                       const Proof* stored, const CheckOptions& options);

// Runs `check(number)` for every number in `numbers`, `jobs` processes at a time; the results in the order
// of `numbers`. A process that dies leaves a result whose calm field says so.
std::vector<LevelResult> ForEachLevel(const std::vector<int>& numbers, int jobs,
                                      const std::function<LevelResult(int)>& check);

// What a table holds beyond its levels being calm and proven, for the shipped table's plan: every code
// family used, the first ten levels won by the auto player often, the last levels harder than the first.
struct TableFacts {
  std::vector<std::string> familiesMissing;
  std::vector<int> easyLevelsBelow70;  // of levels 1-10, those the auto player won in fewer than 70 % of seeds
  double firstMedian = 0.0;            // median auto-player win rate of the first 20 levels
  double lastMedian = 0.0;             // and of the last 20
  bool Holds() const;
  nlohmann::json ToJson() const;
};
TableFacts FactsOf(const game::LevelData& table, const std::vector<LevelResult>& results);

}  // namespace levels
