// The input script's game events (docs/input.md): "place" puts a numbered cube of any value at a pose,
// "set" writes a session field (SessionFields), "ad" asks the ad facade for a rewarded video with an event
// index or for an interstitial, as a feature would, "fly" starts an award flight between two screen points.
// Commands() is the table the script reader checks events with, so a bad event is reported with its line and
// field before anything plays; Run carries out one event when it comes due, in the input step of its frame.
//
//     auto script = eng::InputScript::LoadFile(path, error, &game::SessionCommands::Commands());
//     input.SetScriptCommandHandler([&gm](const eng::ScriptEvent& e) { game::SessionCommands::Run(gm, e); });
#pragma once

#include "engine/input/InputScript.h"

#include <glm/vec3.hpp>

namespace game {

class CellBox;
class GameManager;

class SessionCommands {
 public:
  // The largest value "place" accepts: any whole number from 1 up, so that values beyond 65536 and ones
  // that are no power of two can be tried; doubling it stays within 32 bits.
  static constexpr int kMaxValue = 1 << 24;
  // The most items one "fly" event makes.
  static constexpr int kMaxFlyItems = 100;

  static const eng::CommandTable& Commands();
  static void Run(GameManager& gm, const eng::ScriptEvent& event);

  // A cube in play as a merge result or the level builder leaves one: under the shooting pool at the local
  // position `pos` with the rotation `euler` (degrees), at its full size at once, settled (not new-born),
  // reacting to contacts, able to end the game, listed in allCellBoxList. Null if the cube cannot be made.
  static CellBox* PlaceCube(GameManager& gm, int value, const glm::vec3& pos, const glm::vec3& euler);
};

}  // namespace game
