// One synchronisation frame: its id (1, 2, ... within a room), the server's tick time, and one item per
// player who sent a text since the previous tick.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace battle {

struct FrameItem {
  std::string playerId;
  std::string data;
};

struct Frame {
  uint64_t id = 0;
  int64_t time = 0;  // microseconds since the Unix epoch when the server ticked
  std::vector<FrameItem> items;
};

nlohmann::json ToJson(const Frame& f);
bool FromJson(const nlohmann::json& j, Frame& out);
// The same, moving the texts out of `j` (which keeps its shape, with empty strings) instead of copying.
bool FromJson(nlohmann::json&& j, Frame& out);

}  // namespace battle
