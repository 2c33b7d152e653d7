// What the game gives the battle client: its identity, where the service is, and the connection rules.
// Also the parameters of the room requests and the match profile sent with them.
#pragma once

#include "battle/protocol/RoomInfo.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace battle {

struct ClientConfig {
  std::string gameId;     // issued by the service for the game (a setting)
  std::string openId;     // the player's id, e.g. the stored "id" in decimal
  std::string secretKey;  // the game's secret key (a setting); used to sign, never sent
  std::string address;    // "host:port", "ws://host:port" or "wss://host:port"
  bool autoRequestFrame = true;  // fetch missing frames by itself
  int reconnectMaxTimes = 5;
  std::chrono::milliseconds reconnectInterval{1000};
  std::chrono::milliseconds resendInterval{1000};
  std::chrono::milliseconds resendTimeout{10000};
  bool verifyTls = true;  // check the server's certificate and host name on wss
};

// The match profile that goes with a match or room request.
struct PlayerProfile {
  std::string name;
  uint64_t customStatus = 0;
  std::string customProfile;
};

struct MatchRoomPara {
  std::string roomType;  // "Battle" or "BattleSameScene"
  int maxPlayers = 2;
  PlayerProfile player;
};

struct CreateRoomPara {
  std::string roomName;
  std::string roomType;
  int maxPlayers = 2;
  std::string customProperties;
  bool isPrivate = false;
  int teamCount = 1;
  PlayerProfile player;
};

struct RoomLostInfo {
  int code = 0;  // kSeatExpired: back online but the seat is gone; kNotConnected: reconnecting gave up
  RoomInfo room;  // the room as last seen
};

struct PlayerLeftInfo {
  std::string playerId;  // who left
  RoomInfo room;         // the room as it is now
};

}  // namespace battle
