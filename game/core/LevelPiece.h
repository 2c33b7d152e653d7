// Something of a level's layout that says what it is for reports: the obstacle cubes and the loose
// bindings (game/props). The level's section of the report walks the shooting pool and asks each piece;
// the level room never includes the props room, so this is where the two meet.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace game {

class LevelPiece {
 public:
  virtual ~LevelPiece() = default;
  // "AddStepBox", "CellIceBox", "WenHaoBox", "XuanWoBox", "KunBnagBox", "KunBangItem".
  virtual const char* kind() const = 0;
  // The piece's own state, as fields of `out` (an object).
  virtual void Report(nlohmann::json& out) const = 0;
};

}  // namespace game
