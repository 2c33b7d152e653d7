// The state of a running game as JSON, for headless runs, bots, tests and bug reports: mode, clocks and the
// time scale, scores, the session's fields (SessionFields), every stored key, every cube (value, label,
// layer, pose, flags, wobble), the session's log of loads and merges, the audio state, every visible HUD
// text by object name, and one section per session part that has one. The format is in docs/core.md.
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
