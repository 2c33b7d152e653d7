// Keeps the level table for the run of the scene: a component on the controller's object that owns the
// table the controller's `levelData` points at. Load reads a table file through the one loader; a table
// that does not hold is logged line by line and the game runs without levels (level mode then finds no
// data, "数据不存在").
#pragma once

#include "engine/runtime/Component.h"
#include "game/level/LevelLoader.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class GameManager;

class LevelTable : public eng::Component {
 public:
  // Reads `path` under `rules` and hands the table to `gm`; the error lines when it does not hold.
  LevelLoad Load(GameManager& gm, const std::string& path, const LevelRules& rules);
  // Hands `table` to `gm` as it is (tests, tools that made their own).
  void Use(GameManager& gm, LevelData table);

  const LevelData* table() const { return table_ ? &*table_ : nullptr; }

 private:
  std::optional<LevelData> table_;
};

}  // namespace game
