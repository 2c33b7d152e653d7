// cubeshot-levels: the level checker. Holds a level table to the game's loader, then plays every level in
// the real scene, headless: it must start calm, the auto-aim player's games are counted, and it must be
// proven winnable (a stored proof replays to a win, or the search bot finds one).
//
//   cubeshot-levels check data/levels.json [--only 5-12] [--seeds 20] [--jobs 4] [--report json]
//                   [--proofs data/level-proofs.json] [--write-proofs] [--content]
//   cubeshot-levels proof 12 [data/levels.json] [--script]
//
// Exit codes: 0 every level checked is calm and proven (and, with --content, the table holds the shipped
// table's plan); 1 some is not; 2 bad input (flags, a table that does not load, a malformed proofs file).
#include "apps/cubeshot-levels/LevelCheck.h"
#include "apps/cubeshot-levels/Proofs.h"
#include "engine/log/Log.h"
#include "engine/runtime/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/level/LevelLoader.h"
#include "game/meta/Prefs.h"
#include "game/scene/GameScene.h"
#include "game/scene/LevelScene.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <numeric>
#include <string>

namespace {

using namespace levels;

// Returns the exit code for bad input, so callers can report and leave in one statement. The
// message goes to stderr, which keeps stdout for the report or the script.
int Fail(const std::string& message) {
  std::cerr << "cubeshot-levels: " << message << "\n";
  return 2;
}

// For data/levels.json this gives data/level-proofs.json; a bare levels.json has an empty parent,
// which gives level-proofs.json in the current folder.
std::string DefaultProofs(const std::string& table) {
  return (std::filesystem::path(table).parent_path() / "level-proofs.json").string();
}

// The table under the rules of the scene it is played in (a world is built once to read them).
std::optional<game::LevelData> LoadTable(const game::SceneSettings& settings, const std::string& path) {
  // The preferences live in memory here, so building the scene does not depend on a settings file.
  auto store = eng::SettingsStore::OpenMemory();
  game::Prefs::Bind(store.get());
  game::LevelLoad load;
  {
    // The world gets its own scope so that it is gone before the preferences are unbound and the
    // store is freed; the scene built in it may use both until then.
    eng::World world({.seed = 1, .headless = true});
    game::GameManager& gm = game::GameScene::Build(world, settings);
    load = game::LevelLoader::LoadFile(path, game::LevelScene::RulesFor(settings, gm));
  }
  game::Prefs::Bind(nullptr);
  // The loader's messages are printed here, so a caller that gets no table needs to add only one
  // summary line.
  for (const std::string& line : load.errors) std::cerr << line << "\n";
  return load.table;
}

// "5-12" or "7": the levels to check, within 1..count.
bool ParseOnly(const std::string& only, int count, int& from, int& to) {
  // The whole table is the default, and an empty `only` leaves it that way.
  from = 1;
  to = count;
  if (only.empty()) return true;
  const auto dash = only.find('-');
  try {
    std::size_t used = 0;
    // Without a dash, substr takes the whole text, so "7" gives 7..7. "5-12" splits at index 1
    // into 5 and 12. A text with no number before the dash, such as "-3", makes stoi throw and is
    // refused.
    from = std::stoi(only.substr(0, dash), &used);
    to = dash == std::string::npos ? from : std::stoi(only.substr(dash + 1), &used);
  } catch (...) {
    return false;
  }
  // Refuses a reversed range such as "12-5" as well as one that leaves the table, so callers can
  // index the levels with the result.
  return from >= 1 && to >= from && to <= count;
}

std::string Row(const LevelResult& r) {
  // Sorts a copy, so the result itself keeps its order. With an even count the upper of the two
  // middle values is shown: 3, 5, 8, 9 gives index 2, which is 8.
  std::vector<int> left = r.stepsLeft;
  std::sort(left.begin(), left.end());
  const std::string median = left.empty() ? "-" : std::to_string(left[left.size() / 2]);
  const std::string proof =
      r.proof ? fmt::format("{} ({} shots, {} left)", r.proofFrom, r.proof->shots.size(), r.proofStepsLeft) : "NONE";
  // The widths match the heading that Check prints, so change both together. The three numbers
  // between slashes are the losses: out of steps, stuck and timed out. The reason a level is not
  // calm goes on a line of its own.
  return fmt::format("{:>5}  {:<4}  {:>5}  {:>9}  {:>3}/{}/{}  {}{}", r.number, r.calm.empty() ? "yes" : "NO",
                     fmt::format("{}/{}", r.wins, r.seeds), median, r.outOfSteps, r.stuck, r.timeout, proof,
                     r.calm.empty() ? "" : "\n       not calm: " + r.calm);
}

// Reads the table, the range and the stored proofs before any level is played, so bad input ends
// with code 2 at once. Then it plays the levels, merges the new proofs, saves them if asked, and
// prints the report.
int Check(const std::string& file, const std::string& only, const CheckOptions& options, const std::string& report,
          std::string proofsPath, bool writeProofs, bool content, const game::SceneSettings& settings) {
  const std::optional<game::LevelData> table = LoadTable(settings, file);
  if (!table) return Fail(file + ": the table does not load");
  int from = 1, to = 1;
  if (!ParseOnly(only, static_cast<int>(table->levelData.size()), from, to)) {
    return Fail(fmt::format("--only {}: not a level or range of levels in 1..{}", only, table->levelData.size()));
  }
  if (proofsPath.empty()) proofsPath = DefaultProofs(file);
  std::string error;
  std::optional<Proofs> proofs = Proofs::Load(proofsPath, error);
  if (!proofs) return Fail(error);

  // Both ends count: 5-12 makes 12 - 5 + 1 = 8 numbers, filled as 5 to 12.
  std::vector<int> numbers(static_cast<std::size_t>(to - from + 1));
  std::iota(numbers.begin(), numbers.end(), from);
  // This measures elapsed time, not the summed work of the jobs, on a clock that does not jump
  // when the system time is set.
  const auto begin = std::chrono::steady_clock::now();
  const std::vector<LevelResult> results = ForEachLevel(numbers, options.jobs, [&](int n) {
    // Level numbers start at 1 and the table's index at 0, so level 12 is levelData[11]. Find
    // gives null for a level without a matching proof. The set of proofs is only read during the
    // checks; what a check finds comes back in its result.
    return CheckLevel(settings, *table, n, proofs->Find(n, table->levelData[static_cast<std::size_t>(n - 1)]), options);
  });
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

  int bad = 0;
  for (const LevelResult& r : results) {
    bad += r.ok() ? 0 : 1;
    // Only newly found proofs go in, stored with the level's present record so that the next Find
    // accepts them. Entries of levels outside --only stay in the set, so saving does not drop
    // them. A result marked "found" must carry a proof, since it is dereferenced here.
    if (r.proofFrom == "found") proofs->Put(r.number, table->levelData[static_cast<std::size_t>(r.number - 1)], *r.proof);
  }
  const TableFacts facts = FactsOf(*table, results);
  // Saving comes before the exit code is settled, so proofs found for some levels are kept even
  // when others fail. If the file cannot be written, the run ends with 2 and prints no report.
  if (writeProofs && !proofs->Save(proofsPath, error)) return Fail(error);

  if (report == "json") {
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelResult& r : results) levels.push_back(r.ToJson());
    std::cout << nlohmann::json{{"file", file}, {"levels", levels}, {"table", facts.ToJson()},
                                {"seeds", options.seeds}, {"jobs", options.jobs}, {"seconds", seconds}}
                     .dump(2)
              << std::endl;
  } else {
    std::cout << "level  calm   auto  stepsLeft  losses    proof\n";
    for (const LevelResult& r : results) std::cout << Row(r) << "\n";
    // The medians are fractions and are scaled to percent here: 0.7 prints as 70.
    std::cout << fmt::format("{} levels in {:.1f} s, {} calm and proven; auto player: median win rate {:.0f} % "
                             "(first 20) and {:.0f} % (last 20)\n",
                             results.size(), seconds, results.size() - static_cast<std::size_t>(bad),
                             100.0 * facts.firstMedian, 100.0 * facts.lastMedian);
    if (!facts.familiesMissing.empty()) {
      std::string missing;
      for (const std::string& f : facts.familiesMissing) missing += " " + f;
      std::cout << "families not used:" << missing << "\n";
    }
    for (int n : facts.easyLevelsBelow70) std::cout << fmt::format("level {} is won by the auto player below 70 %\n", n);
  }
  // The failing levels are listed on stderr with either report format, so JSON on stdout stays
  // parseable. A level that is neither calm nor proven is listed only with its calm problem.
  for (const LevelResult& r : results) {
    if (!r.ok()) {
      std::cerr << fmt::format("level {}: {}\n", r.number, !r.calm.empty() ? "not calm: " + r.calm : "not proven");
    }
  }
  // A failing level decides the exit code before the table's plan is looked at. Without --content
  // the plan's facts are still reported but do not change the code.
  if (bad > 0) return 1;
  return content && !facts.Holds() ? 1 : 0;
}

// Works from the stored proof alone and never searches for a new one. The exit code is 0 for a
// win, or for a script that was printed, 1 when the replay does not win, and 2 when there is
// nothing to replay.
int ShowProof(int number, const std::string& file, bool scriptOnly, const game::SceneSettings& settings) {
  const std::optional<game::LevelData> table = LoadTable(settings, file);
  if (!table) return Fail(file + ": the table does not load");
  if (number < 1 || number > static_cast<int>(table->levelData.size())) {
    return Fail(fmt::format("level {} is not in 1..{}", number, table->levelData.size()));
  }
  std::string error;
  const std::string proofsPath = DefaultProofs(file);
  std::optional<Proofs> proofs = Proofs::Load(proofsPath, error);
  if (!proofs) return Fail(error);
  const Proof* proof = proofs->Find(number, table->levelData[static_cast<std::size_t>(number - 1)]);
  // A level that has no entry and one whose record has changed since its proof was found both end
  // here.
  if (!proof) return Fail(fmt::format("level {}: no proof in {} for the level as it is", number, proofsPath));
  if (scriptOnly) {
    // Prints the script without replaying it and adds no other text, so the output can be fed
    // straight to the game's --script, as in the command printed below.
    std::cout << LevelRun::ScriptJson(proof->shots) << std::endl;
    return 0;
  }
  // The search object keeps references to the settings and the table, so both must stay alive
  // while it is used.
  ProofSearch search(settings, *table, number);
  const ProofPlay play = search.Replay(*proof);
  std::cout << fmt::format("level {}: seed {}, {} shots: {}", number, proof->seed, proof->shots.size(),
                           NameOf(play.outcome));
  if (play.outcome == Outcome::Won) std::cout << fmt::format(" with {} steps left", play.stepsLeft);
  std::cout << "\n";
  for (const Shot& s : proof->shots) std::cout << fmt::format("  at {:7.3f} s aim {:+.0f} degrees\n", s.t, s.yaw);
  // The run time is the last shot's time plus the time a proof has to finish: a last shot at 3.5 s
  // gives 3.5 + 6 = 9.5, printed as 10. A proof without shots gets 6.
  std::cout << fmt::format(
      "in the game: cubeshot --mode level --levels {} --set mlevel={} --seed {} --seconds {:.0f} "
      "--script <(cubeshot-levels proof {} {} --script)\n",
      file, number, proof->seed, (proof->shots.empty() ? 0.0 : proof->shots.back().t) + ProofSearch::kFinish, number,
      file);
  return play.outcome == Outcome::Won ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"cubeshot-levels: checks that a level table's levels start calm and can be won"};
  // Exactly one subcommand must be given, which is why the code after parsing tests only for check
  // and treats everything else as proof.
  app.require_subcommand(1);
  std::string logLevel = "error";
  app.add_option("--log-level", logLevel, "trace, debug, info, warn, error, off")
      ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
  std::string sceneFile;
  app.add_option("--scene", sceneFile, "scene settings file (default: data/scene.json)");

  CLI::App* check = app.add_subcommand("check", "check every level of a table");
  std::string file;
  std::string only;
  std::string report;
  std::string proofsPath;
  bool writeProofs = false;
  bool content = false;
  CheckOptions options;
  check->add_option("FILE", file, "the level table")->required();
  check->add_option("--only", only, "a level or a range of levels, e.g. 5-12");
  check->add_option("--seeds", options.seeds, "the auto player's games per level")->check(CLI::Range(0, 1000));
  check->add_option("--jobs", options.jobs, "levels checked at once (processes)")->check(CLI::Range(1, 256));
  check->add_option("--report", report, "print the results as JSON")->check(CLI::IsMember({"json"}));
  check->add_option("--proofs", proofsPath, "the stored proofs (default: level-proofs.json next to FILE)");
  check->add_flag("--write-proofs", writeProofs, "store the proofs the search found");
  check->add_flag("--content", content,
                  "also hold the table to the shipped table's plan: every code family used, levels 1-10 won by the "
                  "auto player in at least 70 % of the games, the last 20 levels harder than the first 20");
  check->add_option("--search-tries", options.searchTries, "plays the search bot may make per level")
      ->check(CLI::Range(1, 1000000));

  CLI::App* proof = app.add_subcommand("proof", "replay the stored proof of a level");
  int number = 1;
  std::string proofFile;
  bool scriptOnly = false;
  proof->add_option("N", number, "the level")->required();
  proof->add_option("FILE", proofFile, "the level table (default: data/levels.json)");
  proof->add_flag("--script", scriptOnly, "print only the proof's input script (for cubeshot --script)");

  CLI11_PARSE(app, argc, argv);
  // The log level is known only after parsing, and logging has to be set up before the settings
  // and the table are loaded.
  eng::InitLog({.file = {}, .level = logLevel, .quiet = false});

  std::string error;
  const std::string sceneDefault = game::SceneSettings::DefaultFile(CUBESHOT_DEFAULT_DATA_DIR);
  // The settings are held here until the program ends, because the checks and the proof search
  // work on references to them.
  const auto settings = game::SceneSettings::LoadFile(sceneFile.empty() ? sceneDefault : sceneFile, error);
  if (!settings) return Fail(error);
  if (*check) return Check(file, only, options, report, proofsPath, writeProofs, content, *settings);
  // Only proof can go without a table file, since check requires one. The proofs file is then
  // looked for next to this default table.
  if (proofFile.empty()) proofFile = game::LevelScene::DefaultTableFile(CUBESHOT_DEFAULT_DATA_DIR);
  return ShowProof(number, proofFile, scriptOnly, *settings);
}
