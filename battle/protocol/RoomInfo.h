// What both ends know of a room: its settings and its player list. The server sends it whole with every
// reply and broadcast that changes it, so the client's copy is always the server's latest view.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace battle {

struct PlayerInfo {
  std::string playerId;  // the player's open id
  std::string name;
  uint64_t customStatus = 0;  // the game's own meaning (0 not ready, 1 ready)
  std::string customProfile;
  int teamId = 0;
  int networkState = 0;  // kOffline or kOnline
};

struct RoomInfo {
  std::string roomId;  // empty: not in a room
  std::string roomName;
  std::string roomType;
  std::string customProperties;
  std::string ownerId;
  int maxPlayers = 0;
  int teamCount = 1;
  bool isPrivate = false;
  bool frameSyncing = false;
  uint64_t frameId = 0;  // id of the last frame broadcast (0: none yet)
  std::vector<PlayerInfo> players;

  const PlayerInfo* Find(const std::string& playerId) const;
};

nlohmann::json ToJson(const PlayerInfo& p);
nlohmann::json ToJson(const RoomInfo& r);
// Strict readers for the client: false when a field is missing or of the wrong type.
bool FromJson(const nlohmann::json& j, PlayerInfo& out);
bool FromJson(const nlohmann::json& j, RoomInfo& out);

}  // namespace battle
