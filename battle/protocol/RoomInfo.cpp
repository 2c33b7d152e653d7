/*
 * Converts rooms and players to JSON and back, and looks players up by id. Writing nests each
 * player's object in the room's "players" array. Reading goes through the Read template, which
 * requires each key to be present with the type of its target member, so the key names in ToJson
 * and FromJson must change together.
 */
#include "battle/protocol/RoomInfo.h"

namespace battle {

using nlohmann::json;

// A linear search that returns the first match, or null when there is none. The pointer refers
// into `players` and is invalid once that vector is reallocated or replaced.
const PlayerInfo* RoomInfo::Find(const std::string& playerId) const {
  for (const auto& p : players)
    if (p.playerId == playerId) return &p;
  return nullptr;
}

json ToJson(const PlayerInfo& p) {
  return json{{"playerId", p.playerId},         {"name", p.name},     {"customStatus", p.customStatus},
              {"customProfile", p.customProfile}, {"teamId", p.teamId}, {"networkState", p.networkState}};
}

json ToJson(const RoomInfo& r) {
  json players = json::array();
  for (const auto& p : r.players) players.push_back(ToJson(p));
  return json{{"roomId", r.roomId},
              {"roomName", r.roomName},
              {"roomType", r.roomType},
              {"customProperties", r.customProperties},
              {"ownerId", r.ownerId},
              {"maxPlayers", r.maxPlayers},
              {"teamCount", r.teamCount},
              {"isPrivate", r.isPrivate},
              {"frameSyncing", r.frameSyncing},
              {"frameId", r.frameId},
              {"players", std::move(players)}};
}

namespace {

// `out` is written only on success.
template <typename T>
bool Read(const json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end()) return false;
  // The branch is chosen at compile time from the member's type. The bool case must precede the
  // unsigned one because std::is_unsigned_v<bool> is true, and a bool member would otherwise
  // demand a number.
  if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) return false;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean()) return false;
  } else if constexpr (std::is_unsigned_v<T>) {
    if (!it->is_number_unsigned()) return false;
  } else {
    // This also accepts values stored as unsigned, which is how the parser stores a plain 4.
    if (!it->is_number_integer()) return false;
  }
  out = it->get<T>();
  return true;
}

}  // namespace

bool FromJson(const json& j, PlayerInfo& out) {
  if (!j.is_object()) return false;
  // Reading stops at the first bad field, with the earlier ones already written to `out`; the room
  // reader avoids exposing that by filling a local object for each player.
  return Read(j, "playerId", out.playerId) && Read(j, "name", out.name) &&
         Read(j, "customStatus", out.customStatus) && Read(j, "customProfile", out.customProfile) &&
         Read(j, "teamId", out.teamId) && Read(j, "networkState", out.networkState);
}

bool FromJson(const json& j, RoomInfo& out) {
  if (!j.is_object()) return false;
  // The room is built aside, so a failure anywhere, even in the last player, leaves the caller's
  // copy untouched.
  RoomInfo r;
  if (!(Read(j, "roomId", r.roomId) && Read(j, "roomName", r.roomName) && Read(j, "roomType", r.roomType) &&
        Read(j, "customProperties", r.customProperties) && Read(j, "ownerId", r.ownerId) &&
        Read(j, "maxPlayers", r.maxPlayers) && Read(j, "teamCount", r.teamCount) &&
        Read(j, "isPrivate", r.isPrivate) && Read(j, "frameSyncing", r.frameSyncing) &&
        Read(j, "frameId", r.frameId)))
    return false;
  auto it = j.find("players");
  // An empty array is accepted and gives a room without players; a missing one is an error.
  if (it == j.end() || !it->is_array()) return false;
  for (const auto& pj : *it) {
    PlayerInfo p;
    if (!FromJson(pj, p)) return false;
    r.players.push_back(std::move(p));
  }
  out = std::move(r);
  return true;
}

}  // namespace battle
