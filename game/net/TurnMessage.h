// The turn message of the same-scene match: "{score},{win},{turn},{board pack}", the pack holding the
// shared board as the receiver sees it (BoardPack.h).
#pragma once

#include "game/net/BoardPack.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

struct TurnMessage {
  std::int32_t score = 0;  // the sender's `oneSource`
  bool win = false;        // the sender's `oneWin`
  bool turn = false;       // the sender still has the turn (its `myturn`)
  BoardPack pack;

  // `accepted`: where the shared board's cubes may be (BoardSpace::PeerBox of the shared board).
  static ReadResult<TurnMessage> Read(std::string_view text, const PositionBox& accepted);
  void Write(std::string& out) const;

  bool operator==(const TurnMessage&) const = default;
};

}  // namespace game
