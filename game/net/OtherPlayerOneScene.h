// The receiver of the opponent in the same-scene match: applies the opening layout it sends and its turn
// messages. A text is read whole first; one that cannot be read is dropped, counted and logged once per
// kind and reason. A win field of 1 ends the match as a loss even during the own turn (the opponent's
// merge may come just as the turn passed); otherwise, while the own turn runs (`receivedTurn`), texts
// change nothing. A turn field of 1 means the opponent still plays (this side stops sending); 0 hands the
// turn over, and the board pack is taken as in the two-scene match.
#pragma once

#include "game/net/PackReceiver.h"

#include <cstdint>
#include <string_view>

namespace game {

class MetaGameController;

class OtherPlayerOneScene : public PackReceiver {
 public:
  explicit OtherPlayerOneScene(MetaGameController& game) : game_(&game) {}

  std::int32_t sorce = 0;
  std::int32_t win = 0;
  std::int32_t enemyTurn = 0;

  void OnFrameOne(std::string_view data);
  // The opening layout: places it and starts the turns with the own turn first. False when it cannot be
  // read (nothing placed).
  bool InitSceneBoxSync(std::string_view data);

 private:
  MetaGameController* game_;
};

}  // namespace game
