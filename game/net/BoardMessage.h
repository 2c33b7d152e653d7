// The board message of the two-scene match with board mirroring: "{score},{lose},{board pack}", the pack
// holding the sender's own board as the receiver sees it (BoardPack.h).
#pragma once

#include "game/net/BoardPack.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

struct BoardMessage {
  std::int32_t score = 0;  // the sender's `currentSource`
  bool lose = false;       // the sender has lost
  BoardPack pack;

  // `accepted`: where the sender's cubes may be (BoardSpace::PeerBox of the two-scene board).
  static ReadResult<BoardMessage> Read(std::string_view text, const PositionBox& accepted);
  void Write(std::string& out) const;

  bool operator==(const BoardMessage&) const = default;
};

}  // namespace game
