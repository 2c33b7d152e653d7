// The receiver of one opponent in the two-scene match: applies each of its score or board messages. The
// whole text is read before anything is applied; a text that cannot be read is dropped, counted and logged
// once per kind and reason, and ends a split in progress without its sweep. Of a text that reads, the
// score and the loss field are taken (a loss, once received, stays: a later "0" does not clear it), the
// lead line follows, and with board mirroring the pack is taken by the rules of PackReceiver.
#pragma once

#include "game/net/PackReceiver.h"

#include <cstdint>
#include <string_view>

namespace game {

class MetaGameController;

class OtherPlayer : public PackReceiver {
 public:
  explicit OtherPlayer(MetaGameController& game) : game_(&game) {}

  std::int32_t sorce = 0;  // the opponent's last score
  std::int32_t lose = 0;   // its last loss field

  void OnFrame(std::string_view str);

 private:
  void TakeScore(std::int32_t score, bool lost);

  MetaGameController* game_;
};

}  // namespace game
