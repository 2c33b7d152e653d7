/*
 * Judges one finished match from the two players' JSON reports and derives its timing figures.
 * Both checks start with each report's own traffic counters and then hold the two reports against
 * each other: outcomes, and boards as one side sent them and the other holds them. Findings pile
 * up as text in one list, so a fault does not stop the later checks, and an empty list means the
 * match held. A field missing from a report is no fault entry: json's at() throws, and the caller
 * has to catch it.
 */
#include "MatchReports.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace game::test {

namespace {

using nlohmann::json;

struct Cube {
  int value = 0;
  double x = 0, y = 0, z = 0;
};

// Keys the cubes by identifier so two boards compare regardless of list order; an identifier
// listed twice keeps its last entry. `where` names the array holding the coordinates, which needs
// at least three numbers.
std::map<std::string, Cube> CubesOf(const json& list, const char* where = "position") {
  std::map<std::string, Cube> out;
  for (const json& c : list) {
    const json& p = c.at(where);
    out[c.at("onlyID").get<std::string>()] = {c.at("value").get<int>(), p[0].get<double>(), p[1].get<double>(),
                                               p[2].get<double>()};
  }
  return out;
}

double Distance(const Cube& a, const Cube& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Where `held` differs from `sent`: missing or extra identifiers, other values, positions farther apart
// than `tolerance`.
void CompareBoards(const std::map<std::string, Cube>& sent, const std::map<std::string, Cube>& held, double tolerance,
                   const std::string& what, std::vector<std::string>& faults) {
  for (const auto& [id, c] : sent) {
    auto it = held.find(id);
    // The branches exclude each other, so a cube adds at most one fault here: a wrong value hides
    // a wrong position.
    if (it == held.end()) {
      faults.push_back(what + ": cube " + id + " missing");
    } else if (it->second.value != c.value) {
      faults.push_back(what + ": cube " + id + " has value " + std::to_string(it->second.value) + ", sent " +
                       std::to_string(c.value));
    } else if (Distance(it->second, c) > tolerance) {
      std::ostringstream m;
      m << what << ": cube " << id << " is " << Distance(it->second, c) << " from where it was sent";
      faults.push_back(m.str());
    }
  }
  // The first loop walks only what was sent, so extra cubes need this second pass.
  for (const auto& [id, c] : held) {
    if (!sent.count(id)) faults.push_back(what + ": cube " + id + " was not sent");
  }
}

void CheckTraffic(const json& r, const std::string& who, std::vector<std::string>& faults) {
  const json& m = r.at("match");
  if (m.at("stats").at("rejectedTotal").get<int>() != 0) faults.push_back(who + " rejected texts");
  if (m.at("stats").at("frames").at("gaps").get<int>() != 0) faults.push_back(who + " saw a gap in the frame ids");
  if (r.at("bot").at("exitCode").get<int>() != 0) faults.push_back(who + " found no result");
}

std::string Outcome(const json& r) { return r.at("match").at("result").at("outcome").get<std::string>(); }

// Picks an actual sample by rounding to the nearest rank, without interpolating. With 100 values
// and q 0.99 the index is int(98.01 + 0.5) = 98, the second largest. Takes a copy because it
// sorts.
double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

// Latencies of the texts `from` sent, applied by `to`, paired by the frame that carried them.
void Latencies(const json& from, const json& to, std::vector<double>& out) {
  // Frame id to send time. The subtraction below converts nothing, so both reports must share one
  // clock.
  std::map<std::uint64_t, double> sent;
  for (const json& e : from.at("match").at("stats").at("times").at("sentInFrame")) {
    sent[e[0].get<std::uint64_t>()] = e[1].get<double>();
  }
  for (const json& e : to.at("match").at("stats").at("times").at("appliedFromFrame")) {
    auto it = sent.find(e[0].get<std::uint64_t>());
    // Frames without a recorded send time are skipped; several texts applied from one frame each
    // add a latency.
    if (it != sent.end()) out.push_back(e[1].get<double>() - it->second);
  }
}

}  // namespace

std::vector<std::string> CheckScoreMatch(const json& a, const json& b, bool expectSplits) {
  std::vector<std::string> faults;
  CheckTraffic(a, "A", faults);
  CheckTraffic(b, "B", faults);
  const std::string oa = Outcome(a), ob = Outcome(b);
  const bool complementary = (oa == "win" && ob == "loss") || (oa == "loss" && ob == "win") || (oa == "draw" && ob == "draw");
  if (!complementary) faults.push_back("outcomes " + oa + " and " + ob + " do not complement each other");
  const json& ra = a.at("match").at("result");
  const json& rb = b.at("match").at("result");
  // Scores are compared crosswise: if A holds own 40 and enemy 30, B must hold own 30 and enemy
  // 40.
  if (ra.at("own") != rb.at("enemy") || ra.at("enemy") != rb.at("own")) {
    faults.push_back("settled on different scores: A " + ra.dump() + ", B " + rb.dump());
  }
  for (const auto& [receiver, sender, name] : {std::tuple(&a, &b, "A"), std::tuple(&b, &a, "B")}) {
    const json& m = receiver->at("match");
    const auto sent = CubesOf(sender->at("match").at("lastBoardSent"));
    // The same sent board is checked twice: against the receiver's targets, tightly, and then
    // against the positions its cubes reached, with more slack.
    CompareBoards(sent, CubesOf(m.at("registry"), "target"), 0.01, std::string(name) + "'s registry", faults);
    CompareBoards(sent, CubesOf(m.at("registry")), 0.05, std::string(name) + "'s mirrors at rest", faults);
    if (expectSplits) {
      const json& splits = m.at("stats").at("splits");
      if (splits.at("sent").get<int>() == 0) faults.push_back(std::string(name) + " sent no split board");
      if (splits.at("received").get<int>() == 0) faults.push_back(std::string(name) + " received no split board");
    }
  }
  return faults;
}

std::vector<std::string> CheckTurnMatch(const json& a, const json& b) {
  std::vector<std::string> faults;
  CheckTraffic(a, "A", faults);
  CheckTraffic(b, "B", faults);
  const std::string oa = Outcome(a), ob = Outcome(b);
  // Unlike the score match, a draw is a fault here.
  if (!((oa == "win" && ob == "loss") || (oa == "loss" && ob == "win"))) {
    faults.push_back("outcomes " + oa + " and " + ob + " are not one win and one loss");
  }
  for (const auto& [giver, taker, name] : {std::tuple(&a, &b, "A"), std::tuple(&b, &a, "B")}) {
    // These point into the reports, which outlive the call.
    std::vector<const json*> given, taken;
    for (const json& h : giver->at("match").at("handOvers")) {
      if (h.at("kind") == "given") given.push_back(&h);
    }
    for (const json& h : taker->at("match").at("handOvers")) {
      // An opening turn was not given by the other side, so counting it would shift every pair by
      // one.
      if (h.at("kind") == "taken" && !h.at("opening").get<bool>()) taken.push_back(&h);
    }
    // The last turn given may end the match before the other side takes it.
    if (taken.size() > given.size() || given.size() > taken.size() + 1) {
      // With 3 turns given, 2 or 3 taken pass; 1 or 4 are reported.
      faults.push_back(std::string(name) + " gave " + std::to_string(given.size()) + " turns, the other took " +
                       std::to_string(taken.size()));
    }
    // Turns pair by order, and a last one given but not taken is left out.
    for (std::size_t k = 0; k < std::min(given.size(), taken.size()); ++k) {
      CompareBoards(CubesOf(given[k]->at("cubes")), CubesOf(taken[k]->at("cubes")), 0.05,
                    std::string("hand-over ") + std::to_string(k + 1) + " from " + name, faults);
    }
  }
  return faults;
}

MatchFigures FiguresOf(const json& a, const json& b) {
  MatchFigures f;
  std::vector<double> ms;
  // Both directions go into one pool, so the percentiles describe the match, not one player.
  Latencies(a, b, ms);
  Latencies(b, a, ms);
  f.latencies = static_cast<int>(ms.size());
  f.p50Ms = Percentile(ms, 0.5);
  f.p99Ms = Percentile(ms, 0.99);
  f.maxMs = ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end());
  f.splitsA = a.at("match").at("stats").at("splits").at("sent").get<int>();
  f.splitsB = b.at("match").at("stats").at("splits").at("sent").get<int>();
  for (const json* r : {&a, &b}) {
    if (r->at("match").contains("handOvers")) {
      // Counting only the given side keeps a turn that both reports list from counting twice.
      for (const json& h : r->at("match").at("handOvers")) f.handOvers += h.at("kind") == "given" ? 1 : 0;
    }
    f.reconnects += r->at("match").at("stats").at("reconnects").get<int>();
  }
  return f;
}

}  // namespace game::test
