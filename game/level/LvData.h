// One level as the level table stores it: three texts, read by LevelRecord::Parse.
//
//   e_cubedata  the cubes to place: items "code,column" separated by "|", e.g. "8,3|10003,3|32,4"
//   e_aim       the targets: items "valuexcount" separated by ",", e.g. "32x3,-1x2"
//   e_step      the shots the player gets, a decimal integer, e.g. "12"
//
// docs/levels.md has the whole format and the rules the loader holds a table to.
#pragma once

#include <string>

namespace game {

struct LvData {
  std::string e_cubedata;
  std::string e_aim;
  std::string e_step;
  std::string note;  // the author's remark about the level ("" when the table has none); never shown
};

}  // namespace game
