// The score message of the two-scene match without board mirroring: "{score},{lose}".
#pragma once

#include "game/net/TextError.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

struct ScoreMessage {
  std::int32_t score = 0;  // the sender's `currentSource`
  bool lose = false;       // the sender has lost

  static ReadResult<ScoreMessage> Read(std::string_view text);
  void Write(std::string& out) const;

  bool operator==(const ScoreMessage&) const = default;
};

}  // namespace game
