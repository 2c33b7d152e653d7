// One level read from its texts: the cubes with their columns, the targets, the shots. Parse() is the only
// reader of a level's texts (the loader checks a table with it, the builder builds from it), and it holds a
// level to everything that does not depend on the scene; LevelRules adds the rest.
//
// A level is rejected when
//   e_cubedata  is blank; an item is blank, lacks its column, or has a code or column that is not an
//               integer; a code is not a cube value (a power of two 2..8192) and below 10000; a column is
//               outside 1..14. Fields after the column are ignored; codes of 10000 and more that name no
//               obstacle are empty slots (CubeCode).
//   e_aim       is blank; an item is blank, lacks its count, or has a value or count that is not an integer;
//               a value is neither a power of two 8..65536 nor -1 (a loose binding); a count is outside
//               1..99; a value is named twice; the -1 count is more than the bindings the cubes carry.
//               Fields after the count are ignored.
//   e_step      is not an integer in 1..99.
// Integers are read by ParseInt: surrounding white space is allowed, so " 12 " is 12.
#pragma once

#include "game/level/CubeCode.h"
#include "game/level/LevelError.h"
#include "game/level/LvData.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

struct LevelCube {
  int item = 0;     // its place in e_cubedata, from 1
  CubeCode code;
  int column = 0;   // 1..14
};

struct LevelTarget {
  int item = 0;     // its place in e_aim, from 1
  int value = 0;    // a cube value to make (8..65536), or -1: a loose binding to collect
  int count = 0;    // how many, 1..99
};

struct LevelRecord {
  std::vector<LevelCube> cubes;      // in list order (the builder sorts each column itself)
  std::vector<LevelTarget> targets;  // in list order, which is the HUD's order
  int steps = 0;

  static constexpr char kCubeSeparator = '|';         // between the items of e_cubedata
  static constexpr char kCubeFieldSeparator = ',';    // code,column
  static constexpr char kTargetSeparator = ',';       // between the items of e_aim
  static constexpr char kTargetFieldSeparator = 'x';  // valuexcount
  static constexpr int kColumns = 14;
  static constexpr int kMaxSteps = 99;
  static constexpr int kMaxCount = 99;
  static constexpr int kMinTargetValue = 8;  // target pictures start at 8
  static constexpr int kMaxTargetValue = 65536;
  static constexpr int kBindingTarget = -1;  // the item target: collect loose bindings

  // The level, or nothing with the first fault in `error`.
  static std::optional<LevelRecord> Parse(const LvData& level, LevelError& error);

  // Cubes and obstacles that carry a binding: the most loose bindings the level can give.
  int Bindings() const;

  // The cube values the launcher must not offer during the level, as texts: every target value in order,
  // then "16" and "32" when the largest target value is below 16, only "32" when it is below 32, and
  // always "64". Targets 8x2 give "8", "16", "32", "64"; 32x2,64x1 give "32", "64", "64".
  std::vector<std::string> Exclusions() const;
};

}  // namespace game
