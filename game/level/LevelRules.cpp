/*
 * Holds a parsed level to the scene's limits: no column may stack higher than the lid allows, and
 * the launcher must keep a value to offer. The raw texts serve only to quote the fault.
 */
#include "game/level/LevelRules.h"

#include "game/level/ListPosition.h"

#include <algorithm>
#include <array>

namespace game {

namespace {

std::string Listed(const std::vector<std::string>& values) {
  std::string out;
  for (const std::string& v : values) out += (out.empty() ? "" : ", ") + v;
  return out;
}

}  // namespace

int LevelRules::MaxStack() const { return ListPosition::SlotsUnder(lidHeight); }

std::optional<LevelError> LevelRules::Check(const LvData& level, const LevelRecord& record) const {
  const int most = MaxStack();
  std::array<int, LevelRecord::kColumns> stacked{};
  for (const LevelCube& c : record.cubes) {
    // The index relies on LevelRecord's column range of 1..14. With room for 10 and 12 cubes in
    // column 3, the 11th is the item named, while the message gives the full 12.
    if (++stacked[static_cast<std::size_t>(c.column - 1)] <= most) continue;
    const auto total = std::count_if(record.cubes.begin(), record.cubes.end(),
                                     [&](const LevelCube& o) { return o.column == c.column; });
    return LevelError::AtItem("e_cubedata", level.e_cubedata, LevelRecord::kCubeSeparator, c.item,
                              "column " + std::to_string(c.column) + " stacks " + std::to_string(total) +
                                  " cubes, " + std::to_string(most) + " fit under the lid");
  }
  const std::vector<std::string> excluded = record.Exclusions();
  // Launcher values 16, 32 and 64 with target 8x2 leave none; adding 2 would pass.
  const bool left = std::any_of(launcherValues.begin(), launcherValues.end(), [&](const std::string& v) {
    return std::find(excluded.begin(), excluded.end(), v) == excluded.end();
  });
  if (!left) {
    return LevelError::AtText("e_aim", level.e_aim,
                              "no launcher value left: " + Listed(launcherValues) + " are all excluded (" +
                                  Listed(excluded) + ")");
  }
  return std::nullopt;
}

}  // namespace game
