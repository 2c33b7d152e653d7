#include "apps/cubeshot-levels/ProofSearch.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"
#include "game/level/TargetCell.h"
#include "game/props/KunBangItem.h"

#include <algorithm>
#include <cmath>

namespace levels {

ProofPlay ProofSearch::Replay(const Proof& proof) const {
  LevelRun run(settings_, table_, number_, proof.seed);
  run.Use(proof.shots);
  const double last = proof.shots.empty() ? 0.0 : proof.shots.back().t;
  const Outcome o = run.PlayFor(last + kFinish);
  return {o, run.stepsLeft()};
}

ProofSearch::Tried ProofSearch::Try(std::uint64_t seed, const std::vector<Shot>& shots) {
  ++tries_;
  LevelRun run(settings_, table_, number_, seed);
  run.Use(shots);
  Tried t;
  const double last = shots.empty() ? 0.0 : shots.back().t;
  // Up to the last shot, then until the board allows the next.
  while (run.time() < last + LevelRun::kDragSeconds + 0.05) {
    if (run.outcome() != Outcome::Playing) break;
    run.world().Step();
  }
  if (run.outcome() == Outcome::Playing) t.next = run.StepUntilReadyToShoot(last, kMaxWait, kFinish);
  if (!t.next && run.outcome() == Outcome::Playing) run.PlayFor(kFinish);  // no cube to come: let it end
  t.outcome = run.outcome();
  t.score = Score(run);
  return t;
}

// How promising a board is: the targets met count most, each item still needed costs; then for each value
// target how far the cubes on the board have grown towards it (pairs of equal cubes more), and for the
// binding target the bindings freed and the bound cubes that have an equal cube to free them; the steps
// left a little, and clutter a little less.
double ProofSearch::Score(LevelRun& run) {
  game::GameManager& gm = run.gm();
  int freed = 0;
  int freeable = 0;
  std::vector<int> cubes;
  std::vector<int> bound;
  if (eng::GameObject* pool = gm.shootPool.Get()) {
    for (eng::Transform* t : pool->transform().children()) {
      eng::GameObject& o = t->gameObject();
      if (o.destroyed() || o.CompareTag("Die")) continue;
      if (const game::CellBox* c = o.GetComponent<game::CellBox>()) (c->haveKunBang ? bound : cubes).push_back(c->id);
      if (const game::KunBangItem* k = o.GetComponent<game::KunBangItem>(); k && k->enabled()) ++freed;
    }
  }
  for (int b : bound) freeable += std::count(cubes.begin(), cubes.end(), b) > 0 ? 1 : 0;
  double score = 0.0;
  for (const auto& ref : gm.targetCellList) {
    const game::TargetCell* cell = ref.Get();
    if (!cell) continue;
    score += cell->count <= 0 ? 1000.0 : 0.0;
    score -= 300.0 * std::max(cell->count, 0);
    if (cell->count <= 0) continue;
    if (cell->size > 0) {
      const double goal = std::log2(static_cast<double>(cell->size));
      std::vector<int> below;
      for (int v : cubes) {
        if (v < cell->size) below.push_back(v);
      }
      std::sort(below.rbegin(), below.rend());
      for (std::size_t i = 0; i < below.size() && i < 3; ++i) {
        score += 60.0 * std::pow(std::log2(static_cast<double>(below[i])) / goal, 4.0) / static_cast<double>(i + 1);
      }
      for (std::size_t i = 1; i < below.size(); ++i) {
        if (below[i] == below[i - 1]) score += 40.0 * std::pow(std::log2(static_cast<double>(below[i])) / goal, 3.0);
      }
    } else {
      score += 150.0 * freed + 40.0 * freeable;
    }
  }
  score -= 2.0 * static_cast<double>(cubes.size());
  score += 5.0 * gm.stepCount;
  return score;
}

std::optional<Proof> ProofSearch::Search(std::uint64_t seed, int maxTries) {
  tries_ = 0;
  LevelRun first(settings_, table_, number_, seed);
  const std::optional<double> start = first.StepUntilReadyToShoot(0.0, kMaxWait, 10.0);
  if (!start) return std::nullopt;
  std::vector<Node> beam{{{}, *start, 0.0}};
  while (!beam.empty() && tries_ < maxTries) {
    std::vector<Node> next;
    for (const Node& node : beam) {
      for (float yaw = -kMaxYaw; yaw <= kMaxYaw + 0.01f; yaw += kYawStep) {
        std::vector<Shot> shots = node.shots;
        shots.push_back({node.next, yaw});
        const Tried t = Try(seed, shots);
        if (t.outcome == Outcome::Won) return Proof{seed, shots};
        if (t.outcome != Outcome::Playing || !t.next) continue;
        next.push_back({std::move(shots), *t.next, t.score});
        if (tries_ >= maxTries) break;
      }
    }
    std::stable_sort(next.begin(), next.end(), [](const Node& a, const Node& b) { return a.score > b.score; });
    // Near-equal boards are the same board reached by neighbouring aims: keep one of each.
    std::vector<Node> kept;
    for (Node& n : next) {
      const bool seen = std::any_of(kept.begin(), kept.end(), [&](const Node& k) { return std::abs(k.score - n.score) < 1e-6; });
      if (!seen) kept.push_back(std::move(n));
      if (static_cast<int>(kept.size()) >= kBeam) break;
    }
    beam = std::move(kept);
  }
  return std::nullopt;
}

}  // namespace levels
