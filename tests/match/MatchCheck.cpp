// match_check: the checks of two players' reports of one match, for runs outside CTest (the fault run).
//
//   match_check score A.json B.json [--no-splits] [--expect-reconnect]    the two-scene match
//   match_check turn A.json B.json [--expect-reconnect]                   the same-scene match
//
// --expect-reconnect: one of the two must have reconnected during the match (a run with faults).
// Prints every fault and the figures (send-to-apply p50/p99, splits, hand-overs, reconnects); exit code 0
// when all held, 1 when one did not, 2 for bad arguments or unreadable reports.
#include "MatchReports.h"

#include <cstring>
#include <fstream>
#include <iostream>

namespace {

bool Load(const char* path, nlohmann::json& out) {
  std::ifstream in(path);
  if (!in) return false;
  try {
    in >> out;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || (std::strcmp(argv[1], "score") != 0 && std::strcmp(argv[1], "turn") != 0)) {
    std::cerr << "usage: match_check score|turn A.json B.json [--no-splits] [--expect-reconnect]\n";
    return 2;
  }
  nlohmann::json a, b;
  if (!Load(argv[2], a) || !Load(argv[3], b)) {
    std::cerr << "match_check: cannot read the reports\n";
    return 2;
  }
  bool splits = true, reconnect = false;
  for (int i = 4; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-splits") == 0) {
      splits = false;
    } else if (std::strcmp(argv[i], "--expect-reconnect") == 0) {
      reconnect = true;
    } else {
      std::cerr << "match_check: unknown option " << argv[i] << "\n";
      return 2;
    }
  }
  std::vector<std::string> faults;
  try {
    faults = std::strcmp(argv[1], "score") == 0 ? game::test::CheckScoreMatch(a, b, splits)
                                                : game::test::CheckTurnMatch(a, b);
  } catch (const nlohmann::json::exception& e) {
    std::cerr << "match_check: a report lacks a field: " << e.what() << "\n";
    return 2;
  }
  const game::test::MatchFigures f = game::test::FiguresOf(a, b);
  if (reconnect && f.reconnects == 0) faults.push_back("neither side reconnected");
  for (const std::string& fault : faults) std::cout << "FAULT: " << fault << "\n";
  std::cout << "send-to-apply: " << f.latencies << " texts, p50 " << f.p50Ms << " ms, p99 " << f.p99Ms << " ms, max "
            << f.maxMs << " ms; splits sent " << f.splitsA << " / " << f.splitsB << "; hand-overs " << f.handOvers
            << "; reconnects " << f.reconnects << "\n";
  return faults.empty() ? 0 : 1;
}
