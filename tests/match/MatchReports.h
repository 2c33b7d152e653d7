// What two players' reports of one online match must show, checked the same way by the loopback test and
// by the fault run in network namespaces (match_check): the results complement each other, the boards
// the two sides hold agree, and the traffic lost nothing. Each check returns what it found wrong (empty:
// all held) so a failing run names every fault at once.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace game::test {

struct MatchFigures {
  int latencies = 0;  // texts paired from one side's send to the other's apply
  double p50Ms = 0.0, p99Ms = 0.0, maxMs = 0.0;
  int splitsA = 0, splitsB = 0;
  int handOvers = 0;
  int reconnects = 0;
};

// The two-scene match: outcomes complementary on the frozen scores; each registry equals the other's
// last whole board sent (identifiers, values, targets as rounded to two decimals) and its mirrors rest within 0.05 of
// them; splits went both ways; nothing rejected, no frame gap.
std::vector<std::string> CheckScoreMatch(const nlohmann::json& a, const nlohmann::json& b, bool expectSplits);
// The turn match: one win and one loss; at every hand-over the board given and the board taken agree
// (identifiers, values, positions within 0.05); nothing rejected, no frame gap.
std::vector<std::string> CheckTurnMatch(const nlohmann::json& a, const nlohmann::json& b);
// The send-to-apply times (both reports' clocks must be one machine's), splits, hand-overs, reconnects.
MatchFigures FiguresOf(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace game::test
