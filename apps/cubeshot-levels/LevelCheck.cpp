/*
 * Judges levels by playing them in simulated worlds and condenses the findings into plain records.
 * For one level, a run without shots looks for unrest, a series of seeded automatic games fills
 * the win and loss counters, and a stored or newly searched shot list serves as proof that it can
 * be won. ForEachLevel spreads such checks over forked children, which hand their records back as
 * JSON in temporary files, so ToJson and FromJson must stay in step. FactsOf then reads the table
 * and the collected results together to judge the table as a whole.
 */
#include "apps/cubeshot-levels/LevelCheck.h"

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/GameManager.h"
#include "game/core/CellBox.h"
#include "game/core/LevelPiece.h"
#include "game/level/LevelRecord.h"
#include "game/props/ObstacleBox.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace levels {

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

std::string KindOf(const eng::GameObject& o) {
  if (const game::LevelPiece* p = o.GetComponent<game::LevelPiece>()) return p->kind();
  if (const game::CellBox* c = o.GetComponent<game::CellBox>()) return "the " + std::to_string(c->id);
  return o.name();
}

std::string Where(const eng::GameObject& o) {
  const glm::vec3 p = o.transform().position();
  return fmt::format("({:.1f}, {:.1f}, {:.1f})", p.x, p.y, p.z);
}

// Takes a copy because it sorts. An even count averages the two middle values, so {0.4, 0.9, 0.6,
// 0.7} gives 0.65; an empty list gives 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

// Steps a run that is given no shots and returns at the first fault, so the text names one problem
// even if several exist.
std::string CheckCalm(const game::SceneSettings& settings, const game::LevelData& table, int number) {
  LevelRun run(settings, table, number, 1);
  game::GameManager& gm = run.gm();
  struct Piece {
    eng::ObjectRef ref;
    std::string kind;
  };
  std::vector<Piece> pieces;
  for (eng::Transform* t : gm.shootPool->transform().children()) {
    // The kind is saved as text now, since a piece that has been removed can no longer be asked
    // for it when the fault is reported.
    pieces.push_back({t->gameObject().ref(), KindOf(t->gameObject())});
  }
  constexpr double kCalmSeconds = 5.0;
  while (run.time() < kCalmSeconds) {
    run.world().Step();
    if (!gm.sessionLog.merges().empty()) {
      const auto& m = gm.sessionLog.merges().front();
      return fmt::format("a {} was made at {:.1f} s", m.value, m.time);
    }
    for (const Piece& p : pieces) {
      const eng::GameObject* o = p.ref.Get();
      if (!o || o->CompareTag("Die")) return fmt::format("{} was removed at {:.1f} s", p.kind, run.time());
      const auto* obstacle = o->GetComponent<game::ObstacleBox>();
      if (obstacle && obstacle->hit) return fmt::format("{} at {} was hit at {:.1f} s", p.kind, Where(*o), run.time());
    }
    // The loop above has just found every original piece alive, so a differing count points to a
    // child that was not there at the start.
    if (gm.shootPool->transform().children().size() != pieces.size()) {
      return fmt::format("something appeared at {:.1f} s", run.time());
    }
  }
  for (const Piece& p : pieces) {
    // No null check is needed: the last pass of the loop above saw every piece alive, and the
    // world has not been stepped since.
    const eng::GameObject* o = p.ref.Get();
    const eng::Rigidbody* body = o->GetComponent<eng::Rigidbody>();
    if (body && body->enabled() && !body->isKinematic() && glm::length(body->velocity()) >= 0.05f) {
      return fmt::format("{} at {} still moves ({:.2f} a second) after {:.0f} s", p.kind, Where(*o),
                         glm::length(body->velocity()), kCalmSeconds);
    }
  }
  return {};
}

// Adds to the counters in `result`, so they must start at zero. Every seed lands in exactly one
// bucket, which keeps seeds equal to wins + outOfSteps + stuck + timeout, and stepsLeft gets one
// entry per win.
void CheckAutoPlayer(const game::SceneSettings& settings, const game::LevelData& table, int number,
                     const CheckOptions& options, LevelResult& result) {
  for (int seed = 1; seed <= options.seeds; ++seed) {
    LevelRun run(settings, table, number, static_cast<std::uint64_t>(seed));
    run.StartAutoPlayer();
    game::GameManager& gm = run.gm();
    int shots = gm.shootCount;
    double lastShot = run.time();
    Outcome outcome = Outcome::Playing;
    while (outcome == Outcome::Playing) {
      run.world().Step();
      outcome = run.outcome();
      if (gm.shootCount != shots) {
        shots = gm.shootCount;
        lastShot = run.time();
      }
      // A win or loss decided by this very step takes precedence over the two time limits below.
      if (outcome != Outcome::Playing) break;
      // With no steps left a lack of shots is expected, so such a game can end by the time limit
      // but not as stuck. With the defaults, a last shot at 285 s gives a timeout just after 300
      // s, because stuck would need more than 305 s.
      if (run.time() - lastShot > options.stuckSeconds && gm.stepCount > 0) outcome = Outcome::Stuck;
      else if (run.time() > options.autoSeconds) outcome = Outcome::Timeout;
    }
    ++result.seeds;
    switch (outcome) {
      case Outcome::Won:
        ++result.wins;
        result.stepsLeft.push_back(run.stepsLeft());
        break;
      case Outcome::OutOfSteps: ++result.outOfSteps; break;
      case Outcome::Stuck: ++result.stuck; break;
      default: ++result.timeout; break;
    }
  }
}

LevelResult CheckLevel(const game::SceneSettings& settings, const game::LevelData& table, int number,
                       const Proof* stored, const CheckOptions& options) {
  const auto begin = Clock::now();
  LevelResult r;
  r.number = number;
  r.calm = CheckCalm(settings, table, number);
  CheckAutoPlayer(settings, table, number, options, r);
  ProofSearch search(settings, table, number);
  // A stored proof counts only if it still wins when replayed against the present table and
  // settings. Otherwise r.proof stays empty and the search below runs as if nothing had been
  // stored.
  if (stored) {
    const ProofPlay play = search.Replay(*stored);
    if (play.outcome == Outcome::Won) {
      r.proofFrom = "stored";
      r.proof = *stored;
      r.proofStepsLeft = play.stepsLeft;
    }
  }
  if (!r.proof) {
    const auto searchBegin = Clock::now();
    if (auto found = search.Search(1, options.searchTries)) {
      r.proof = std::move(found);
      r.proofFrom = "found";
      // Search returns the shots but not the steps left, so the proof is played once more. Replay
      // does not raise the try counter, so tries() below still reports the search alone.
      r.proofStepsLeft = search.Replay(*r.proof).stepsLeft;
    }
    r.searchTries = search.tries();
    r.searchSeconds = Since(searchBegin);
  }
  r.seconds = Since(begin);
  return r;
}

// "calm" and "winRate" are derived values for readers of the JSON; FromJson ignores them and
// rebuilds from "calmFault", "seeds" and "wins". Shots are written as [t, yaw] pairs, in that
// order.
nlohmann::json LevelResult::ToJson() const {
  nlohmann::json shots = nlohmann::json::array();
  if (proof) {
    for (const Shot& s : proof->shots) shots.push_back({s.t, s.yaw});
  }
  return {{"level", number},
          {"calm", calm.empty()},
          {"calmFault", calm},
          {"seeds", seeds},
          {"wins", wins},
          {"winRate", winRate()},
          {"stepsLeft", stepsLeft},
          {"losses", {{"outOfSteps", outOfSteps}, {"stuck", stuck}, {"timeout", timeout}}},
          {"proven", proof.has_value()},
          {"proof", proofFrom},
          {"proofSeed", proof ? proof->seed : 0},
          {"proofShots", shots},
          {"proofStepsLeft", proofStepsLeft},
          {"searchTries", searchTries},
          {"searchSeconds", searchSeconds},
          {"seconds", seconds}};
}

// A missing key or a wrong type throws a JSON exception, which ForEachLevel relies on to notice a
// child that left no usable result.
LevelResult LevelResult::FromJson(const nlohmann::json& j) {
  LevelResult r;
  r.number = j.at("level");
  r.calm = j.at("calmFault");
  r.seeds = j.at("seeds");
  r.wins = j.at("wins");
  r.stepsLeft = j.at("stepsLeft").get<std::vector<int>>();
  r.outOfSteps = j.at("losses").at("outOfSteps");
  r.stuck = j.at("losses").at("stuck");
  r.timeout = j.at("losses").at("timeout");
  r.proofFrom = j.at("proof");
  // Without a proof, ToJson writes seed 0 and no shots as filler, so "proven" decides whether a
  // Proof is built at all.
  if (j.at("proven").get<bool>()) {
    Proof p;
    p.seed = j.at("proofSeed");
    for (const auto& s : j.at("proofShots")) p.shots.push_back({s.at(0).get<double>(), s.at(1).get<float>()});
    r.proof = std::move(p);
  }
  r.proofStepsLeft = j.at("proofStepsLeft");
  r.searchTries = j.at("searchTries");
  r.searchSeconds = j.at("searchSeconds");
  r.seconds = j.at("seconds");
  return r;
}

std::vector<LevelResult> ForEachLevel(const std::vector<int>& numbers, int jobs,
                                      const std::function<LevelResult(int)>& check) {
  // Ties a running process to its slot in `results`, so children may finish in any order and a
  // number listed twice still gets two separate results.
  struct Child {
    pid_t pid;
    std::size_t index;
    std::string file;
  };
  std::vector<LevelResult> results(numbers.size());
  std::vector<Child> running;
  auto collect = [&](pid_t pid, int status) {
    const auto it = std::find_if(running.begin(), running.end(), [pid](const Child& c) { return c.pid == pid; });
    if (it == running.end()) return;
    LevelResult r;
    // Set before parsing so that the failure text below can name the level; a successful parse
    // replaces the whole record.
    r.number = numbers[it->index];
    std::ifstream in(it->file);
    std::ostringstream text;
    text << in.rdbuf();
    try {
      // Success is judged by the file and not by the exit status: an empty or cut-off file fails
      // to parse and ends in the catch.
      r = LevelResult::FromJson(nlohmann::json::parse(text.str()));
    } catch (const nlohmann::json::exception&) {
      r.calm = fmt::format("the check of level {} stopped ({})", r.number,
                           WIFSIGNALED(status) ? fmt::format("signal {}", WTERMSIG(status)) : "no result");
    }
    std::remove(it->file.c_str());
    results[it->index] = std::move(r);
    running.erase(it);
  };
  auto waitOne = [&] {
    int status = 0;
    // Waits for whichever child ends first, so one slow level doesn't hold up the free slots.
    const pid_t pid = ::waitpid(-1, &status, 0);
    if (pid > 0) collect(pid, status);
  };
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    while (static_cast<int>(running.size()) >= std::max(jobs, 1)) waitOne();
    char path[] = "/tmp/cubeshot-levels-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) continue;
    ::close(fd);
    // Text still waiting in stdio buffers would be copied into the child by fork and could then be
    // printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      const LevelResult r = check(numbers[i]);
      // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
      // file. That has to happen before _Exit, which runs no destructors, nor the exit handlers
      // inherited from the parent.
      std::ofstream(path) << r.ToJson().dump();
      std::_Exit(0);
    }
    if (pid < 0) {
      std::remove(path);
      results[i].number = numbers[i];
      results[i].calm = "could not start its check";
      continue;
    }
    running.push_back({pid, i, path});
  }
  while (!running.empty()) waitOne();
  return results;
}

// The comparison is strict, so equal medians fail. A table of 20 levels or fewer can't hold, since
// both medians then cover the same levels.
bool TableFacts::Holds() const {
  return familiesMissing.empty() && easyLevelsBelow70.empty() && lastMedian < firstMedian;
}

nlohmann::json TableFacts::ToJson() const {
  return {{"familiesMissing", familiesMissing},
          {"easyLevelsBelow70", easyLevelsBelow70},
          {"firstMedianWinRate", firstMedian},
          {"lastMedianWinRate", lastMedian},
          {"holds", Holds()}};
}

TableFacts FactsOf(const game::LevelData& table, const std::vector<LevelResult>& results) {
  TableFacts facts;
  std::set<std::string> used;
  for (const game::LvData& lv : table.levelData) {
    game::LevelError error;
    const auto record = game::LevelRecord::Parse(lv, error);
    if (!record) continue;
    for (const game::LevelCube& c : record->cubes) {
      const int code = c.code.code;
      // Integer division groups a family by its thousands: 20013 / 1000 is 20 and counts as
      // "200xx". A code such as 43000 matches no group and is entered under its own digits, the
      // form the list below looks for.
      if (code < game::CubeCode::kObstacleFrom) used.insert("numbered cubes");
      else if (code / 1000 == 20) used.insert("200xx");
      else if (code / 1000 == 40) used.insert("400xx");
      else if (code / 1000 == 50) used.insert("500xx");
      else used.insert(std::to_string(code));
    }
    for (const game::LevelTarget& t : record->targets) {
      if (t.value == game::LevelRecord::kBindingTarget) used.insert("-1 targets");
    }
  }
  for (const char* family : {"numbered cubes", "10001", "10002", "10003", "10004", "200xx", "400xx", "43000", "500xx",
                             "-1 targets"}) {
    if (!used.count(family)) facts.familiesMissing.push_back(family);
  }
  std::map<int, const LevelResult*> byNumber;
  // If a level number occurs twice, the later result wins.
  for (const LevelResult& r : results) byNumber[r.number] = &r;
  const int count = static_cast<int>(table.levelData.size());
  for (int n = 1; n <= std::min(10, count); ++n) {
    const auto it = byNumber.find(n);
    // Levels without a result are passed over, not flagged. With 20 seeds, 14 wins give 0.7 and
    // pass, while 13 give 0.65 and are listed.
    if (it != byNumber.end() && it->second->winRate() < 0.7) facts.easyLevelsBelow70.push_back(n);
  }
  std::vector<double> first, last;
  for (int n = 1; n <= count; ++n) {
    const auto it = byNumber.find(n);
    if (it == byNumber.end()) continue;
    if (n <= 20) first.push_back(it->second->winRate());
    // In a table of fewer than 40 levels the two windows overlap: with 30 levels they are 1 to 20
    // and 11 to 30.
    if (n > count - 20) last.push_back(it->second->winRate());
  }
  facts.firstMedian = Median(first);
  facts.lastMedian = Median(last);
  return facts;
}

}  // namespace levels
