/*
 * Keeps level proofs in a map by level number and moves them between that map and a JSON file.
 * Loading builds a whole set or reports an error, lookups hand out a proof only while the level's
 * record still matches the stored one, and saving writes the whole map back. Putting a proof
 * changes memory only, so it is lost unless a save follows.
 */
#include "apps/cubeshot-levels/Proofs.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace levels {

namespace {

bool Same(const game::LvData& a, const game::LvData& b) {
  return a.e_cubedata == b.e_cubedata && a.e_aim == b.e_aim && a.e_step == b.e_step;
}

}  // namespace

std::optional<Proofs> Proofs::Load(const std::string& path, std::string& error) {
  Proofs proofs;
  if (!std::filesystem::exists(path)) return proofs;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  try {
    const nlohmann::json doc = nlohmann::json::parse(text.str());
    for (const nlohmann::json& p : doc.at("proofs")) {
      Entry e;
      // Same compares just these three texts, so the record's last field, which the file does not
      // hold, cannot make a proof stale.
      e.level = {p.at("e_cubedata").get<std::string>(), p.at("e_aim").get<std::string>(),
                 p.at("e_step").get<std::string>(), ""};
      e.proof.seed = p.at("seed").get<std::uint64_t>();
      for (const nlohmann::json& s : p.at("shots")) e.proof.shots.push_back({s.at(0).get<double>(), s.at(1).get<float>()});
      // When a level number appears twice, the later entry replaces the earlier one.
      proofs.entries_[p.at("level").get<int>()] = std::move(e);
    }
  } catch (const nlohmann::json::exception& e) {
    // Broken syntax, a missing key and a value of the wrong type all end here, and the partly
    // filled set is dropped.
    error = path + ": " + e.what();
    return std::nullopt;
  }
  return proofs;
}

bool Proofs::Save(const std::string& path, std::string& error) const {
  // One proof per line, so a change to one level's proof is one line of a diff.
  std::ostringstream out;
  out << "{\"proofs\": [\n";
  bool first = true;
  for (const auto& [number, e] : entries_) {
    nlohmann::json shots = nlohmann::json::array();
    for (const Shot& s : e.proof.shots) shots.push_back({s.t, s.yaw});
    const nlohmann::json line{{"level", number}, {"e_cubedata", e.level.e_cubedata}, {"e_aim", e.level.e_aim},
                              {"e_step", e.level.e_step}, {"seed", e.proof.seed}, {"shots", shots}};
    out << (first ? "  " : ",\n  ") << line.dump();
    first = false;
  }
  out << "\n]}\n";
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << out.str();
  if (!file) {
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

// The pointer leads into the map, so it must not outlive this object, and a later Put for the same
// number changes what it points to.
const Proof* Proofs::Find(int number, const game::LvData& level) const {
  const auto it = entries_.find(number);
  return it != entries_.end() && Same(it->second.level, level) ? &it->second.proof : nullptr;
}

void Proofs::Put(int number, const game::LvData& level, const Proof& proof) { entries_[number] = {level, proof}; }

}  // namespace levels
