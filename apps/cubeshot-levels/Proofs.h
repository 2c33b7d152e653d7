// The stored proofs of a level table (data/level-proofs.json): for each level its record as it was when the
// proof was found (a changed level's proof no longer counts), the seed and the shots.
//
//   {"proofs": [{"level": 3, "e_cubedata": "...", "e_aim": "32x1", "e_step": "8", "seed": 1,
//                "shots": [[1.25, -6.0], [3.5, 12.0]]}, ...]}
#pragma once

#include "apps/cubeshot-levels/ProofSearch.h"
#include "game/level/LvData.h"

#include <map>
#include <optional>
#include <string>

namespace levels {

class Proofs {
 public:
  // Reads a proofs file; a missing file is an empty set, a malformed one an error in `error`.
  static std::optional<Proofs> Load(const std::string& path, std::string& error);
  bool Save(const std::string& path, std::string& error) const;

  // The proof of level `number` if it was found for this very record.
  const Proof* Find(int number, const game::LvData& level) const;
  void Put(int number, const game::LvData& level, const Proof& proof);
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    game::LvData level;
    Proof proof;
  };
  std::map<int, Entry> entries_;
};

}  // namespace levels
