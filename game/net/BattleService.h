// The battle service client as the online session sees it: the operations the game calls, the replies and
// broadcasts it reacts to, and the room snapshot it reads. NetMain talks to the service only through this,
// so the session can run over the real client (MakeBattleService) or, in tests, over a scripted service
// that plays rooms and replies exactly as a test needs them.
//
// Every callback may run on a thread of the service, never on the caller's: NetMain hands each one to its
// main loop through its action queue. The snapshots (Room, PlayerId, Connected) may be read from any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

struct BattlePlayer {
  std::string id;    // the player's open id
  std::string name;
  std::uint64_t customStatus = 0;  // 0 not ready, 1 ready
  int networkState = 0;            // 0 offline, 1 online
};

struct BattleRoom {
  std::string roomId;  // empty: in no room
  int maxPlayers = 0;
  std::vector<BattlePlayer> players;  // in the service's order
};

struct BattleFrameItem {
  std::string playerId;
  std::string data;
};

struct BattleFrame {
  std::uint64_t id = 0;
  std::int64_t time = 0;  // the service's tick time, microseconds since the Unix epoch
  std::vector<BattleFrameItem> items;
};

// What the service client is given at initialisation.
struct BattleConfig {
  std::string gameId;
  std::string openId;
  std::string secretKey;  // signs the login; never sent, never logged
  std::string address;    // "host:port"
  bool autoRequestFrame = true;
  int reconnectMaxTimes = 5;
  std::chrono::milliseconds reconnectInterval{1000};
  std::chrono::milliseconds resendInterval{1000};
  std::chrono::milliseconds resendTimeout{10000};
};

struct BattleProfile {
  std::string name;
  std::uint64_t customStatus = 0;
  std::string customProfile;
};

class BattleService {
 public:
  using Callback = std::function<void(int code)>;
  using RoomCallback = std::function<void(int code)>;
  using FrameHandler = std::function<void(const BattleFrame& frame)>;
  using PlayerLeftHandler = std::function<void(const std::string& playerId)>;
  using RoomLostHandler = std::function<void(int code)>;

  // Result codes the session tells apart (the service's own codes; 0 is success).
  static constexpr int kOk = 0;
  static constexpr int kConnectFailed = 103;

  virtual ~BattleService() = default;

  virtual void Init(const BattleConfig& config, Callback done) = 0;
  virtual void GetRoomDetail(RoomCallback done) = 0;
  virtual void MatchRoom(const std::string& roomType, int maxPlayers, const BattleProfile& player,
                         RoomCallback done) = 0;
  virtual void CreateRoom(const std::string& roomName, const std::string& roomType, int maxPlayers,
                          const std::string& customProperties, bool isPrivate, int teamCount,
                          const BattleProfile& player, RoomCallback done) = 0;
  virtual void ChangeCustomPlayerStatus(std::uint64_t status, Callback done) = 0;
  virtual void LeaveRoom(Callback done) = 0;
  virtual void StartFrameSync(Callback done) = 0;
  // `done` gets 0 once the text went out in a frame, or the refusal.
  virtual void SendFrame(std::string data, Callback done) = 0;

  // Broadcast handlers; set before Init.
  virtual void OnFrame(FrameHandler handler) = 0;
  virtual void OnPlayerLeft(PlayerLeftHandler handler) = 0;
  // The room cannot come back (its seat is gone, or reconnecting gave up).
  virtual void OnRoomLost(RoomLostHandler handler) = 0;

  virtual BattleRoom Room() const = 0;
  virtual std::string PlayerId() const = 0;
  virtual bool Connected() const = 0;
  // A short name of a result code for logs ("timeout").
  virtual std::string CodeName(int code) const = 0;
};

// The real service client: the battle client library (over the browser's WebSocket in a page).
std::unique_ptr<BattleService> MakeBattleService();

}  // namespace game
