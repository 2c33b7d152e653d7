// The state of a running game as JSON, for headless runs, bots, tests and bug reports: mode, clocks, scores,
// the session's counters and flags, every stored key, every cube (value, label, onlyID, position) and every
// visible HUD text by object name.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace eng {
class World;
class SettingsStore;
}  // namespace eng

namespace game {

class GameManager;

class SessionReport {
 public:
  static nlohmann::json Build(eng::World& world, const GameManager& gm, const eng::SettingsStore* store,
                              const std::string& mode);
};

}  // namespace game
