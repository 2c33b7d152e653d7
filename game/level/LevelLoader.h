// The one reader of level tables, for the game and for the level checker alike. A table is the JSON text
//
//   {"levels": [{"e_cubedata": "8,3|16,4", "e_aim": "32x1", "e_step": "12", "note": "..."}, ...]}
//
// whose levels are held to LevelRecord's rules and the scene's LevelRules. The table is taken whole or not
// at all: one bad level rejects it, so level numbers never shift. Each fault is one line naming the file,
// the level, the field and the item:
//
//   levels.json: level 12: e_cubedata item 3 "10001,15": column 15 not in 1..14
//
// A rejected table leaves the game without levels; it logs the lines, and level mode then finds no data.
#pragma once

#include "game/level/LevelData.h"
#include "game/level/LevelRules.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct LevelLoad {
  std::optional<LevelData> table;   // every level, when the whole table holds
  std::vector<std::string> errors;  // otherwise why not: the first fault of each bad level, in level order

  explicit operator bool() const { return table.has_value(); }
};

class LevelLoader {
 public:
  // Faults listed before the rest are summed up in one last line.
  static constexpr std::size_t kMaxErrors = 20;

  // Reads the file at `path`; messages name the path as given.
  static LevelLoad LoadFile(const std::string& path, const LevelRules& rules);
  // Reads table text; messages name `source`.
  static LevelLoad Parse(std::string_view json, std::string_view source, const LevelRules& rules);
};

}  // namespace game
