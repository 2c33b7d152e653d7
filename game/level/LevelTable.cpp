/*
 * Owns the level table in an optional member and lends the controller a raw pointer into it, so
 * the two must change together.
 */
#include "game/level/LevelTable.h"

#include "engine/runtime/World.h"
#include "game/core/GameManager.h"

#include <spdlog/spdlog.h>

namespace game {

LevelLoad LevelTable::Load(GameManager& gm, const std::string& path, const LevelRules& rules) {
  LevelLoad load = LevelLoader::LoadFile(path, rules);
  if (load) {
    Use(gm, *load.table);
    return load;
  }
  for (const std::string& line : load.errors) spdlog::error("{}", line);
  // Emptying table_ ends the object levelData points at, so the pointer is cleared too.
  table_.reset();
  gm.levelData = nullptr;
  return load;
}

void LevelTable::Use(GameManager& gm, LevelData table) {
  table_ = std::move(table);
  gm.levelData = &*table_;
}

}  // namespace game
