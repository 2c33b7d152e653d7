// The session's service over the battle client library (battle/client): requests, replies and broadcasts
// forwarded as they are, the room translated into the session's plain view. On a desktop the client runs
// its own I/O thread and calls back on it; in a page it calls back on the page's one thread, between frames.
#include "game/net/BattleService.h"

#include "battle/client/Client.h"
#include "battle/protocol/ResultCode.h"

namespace game {

namespace {

// Builds a new BattleRoom from the library's record, so callers handle only the session's own
// types. Each player is filled by position, so the braces below depend on the field order of the
// session's player struct.
BattleRoom ViewOf(const battle::RoomInfo& r) {
  BattleRoom room;
  room.roomId = r.roomId;
  room.maxPlayers = r.maxPlayers;
  room.players.reserve(r.players.size());
  for (const battle::PlayerInfo& p : r.players) {
    room.players.push_back({p.playerId, p.name, p.customStatus, p.networkState});
  }
  return room;
}

// Also filled by position: name, status and profile have to stay in the order
// battle::PlayerProfile declares them.
battle::PlayerProfile ProfileOf(const BattleProfile& p) { return {p.name, p.customStatus, p.customProfile}; }

// Owns the one client that each override talks to. The handlers run wherever the client calls
// back, which on a desktop is its I/O thread, so they must be ready to run off the caller's
// thread.
class ClientBattleService final : public BattleService {
 public:
  void Init(const BattleConfig& c, Callback done) override {
    // The first four are set by position, the rest by name. The retry and resend numbers go over
    // unconverted, so both configs must use the same units.
    battle::ClientConfig config{c.gameId, c.openId, c.secretKey, c.address};
    config.autoRequestFrame = c.autoRequestFrame;
    config.reconnectMaxTimes = c.reconnectMaxTimes;
    config.reconnectInterval = c.reconnectInterval;
    config.resendInterval = c.resendInterval;
    config.resendTimeout = c.resendTimeout;
    client_.Init(config, std::move(done));
  }
  void GetRoomDetail(RoomCallback done) override {
    // Only the code reaches the caller; the room in the reply is dropped, and whoever needs it
    // asks Room(). The wrapper calls done without testing it, so done must be callable.
    client_.GetRoomDetail([done = std::move(done)](int code, const battle::RoomInfo&) { done(code); });
  }
  void MatchRoom(const std::string& roomType, int maxPlayers, const BattleProfile& player,
                 RoomCallback done) override {
    client_.MatchRoom({roomType, maxPlayers, ProfileOf(player)},
                      [done = std::move(done)](int code, const battle::RoomInfo&) { done(code); });
  }
  void CreateRoom(const std::string& roomName, const std::string& roomType, int maxPlayers,
                  const std::string& customProperties, bool isPrivate, int teamCount, const BattleProfile& player,
                  RoomCallback done) override {
    // The order here must match CreateRoomPara: swapping the two neighbouring strings would still
    // compile.
    battle::CreateRoomPara para{roomName, roomType, maxPlayers, customProperties, isPrivate, teamCount,
                                ProfileOf(player)};
    client_.CreateRoom(para, [done = std::move(done)](int code, const battle::RoomInfo&) { done(code); });
  }
  void ChangeCustomPlayerStatus(std::uint64_t status, Callback done) override {
    client_.ChangeCustomPlayerStatus(status, std::move(done));
  }
  void LeaveRoom(Callback done) override { client_.LeaveRoom(std::move(done)); }
  void StartFrameSync(Callback done) override { client_.StartFrameSync(std::move(done)); }
  // Unlike the room requests, done goes to the client unwrapped, so an empty one arrives there as
  // empty.
  void SendFrame(std::string data, Callback done) override { client_.SendFrame(std::move(data), std::move(done)); }

  void OnFrame(FrameHandler handler) override {
    client_.OnFrame([handler = std::move(handler)](const battle::Frame& f) {
      // This frame is a local of the callback, so a handler must not keep a reference to it after
      // returning. Items keep the order in which the client lists them.
      BattleFrame frame{f.id, f.time, {}};
      frame.items.reserve(f.items.size());
      for (const battle::FrameItem& item : f.items) frame.items.push_back({item.playerId, item.data});
      handler(frame);
    });
  }
  void OnPlayerLeft(PlayerLeftHandler handler) override {
    client_.OnPlayerLeft([handler = std::move(handler)](const battle::PlayerLeftInfo& left) { handler(left.playerId); });
  }
  void OnRoomLost(RoomLostHandler handler) override {
    client_.OnRoomLost([handler = std::move(handler)](const battle::RoomLostInfo& lost) { handler(lost.code); });
  }

  // Each call converts the whole player list again and returns a snapshot, which does not follow
  // later changes in the room.
  BattleRoom Room() const override { return ViewOf(client_.Room()); }
  std::string PlayerId() const override { return client_.PlayerId(); }
  bool Connected() const override { return client_.Connected(); }
  std::string CodeName(int code) const override { return battle::ResultName(code); }

 private:
  battle::Client client_;
};

}  // namespace

// The page's source defines the same function, so a build links just one of the two. The classes
// may share a name because each sits in an unnamed namespace.
std::unique_ptr<BattleService> MakeBattleService() { return std::make_unique<ClientBattleService>(); }

}  // namespace game
