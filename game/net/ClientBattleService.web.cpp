// A page has no battle client yet (the desktop one speaks through Boost.Beast's sockets): its service
// fails every request as unreachable, so the game shows the network failure text and goes on.
#include "game/net/BattleService.h"

namespace game {

namespace {

class ClientBattleService final : public BattleService {
 public:
  void Init(const BattleConfig&, Callback done) override { done(kConnectFailed); }
  void GetRoomDetail(RoomCallback done) override { done(kConnectFailed); }
  void MatchRoom(const std::string&, int, const BattleProfile&, RoomCallback done) override { done(kConnectFailed); }
  void CreateRoom(const std::string&, const std::string&, int, const std::string&, bool, int, const BattleProfile&,
                  RoomCallback done) override {
    done(kConnectFailed);
  }
  void ChangeCustomPlayerStatus(std::uint64_t, Callback done) override { done(kConnectFailed); }
  void LeaveRoom(Callback done) override { done(kConnectFailed); }
  void StartFrameSync(Callback done) override { done(kConnectFailed); }
  void SendFrame(std::string, Callback done) override {
    if (done) done(kConnectFailed);
  }
  void OnFrame(FrameHandler) override {}
  void OnPlayerLeft(PlayerLeftHandler) override {}
  void OnRoomLost(RoomLostHandler) override {}
  BattleRoom Room() const override { return {}; }
  std::string PlayerId() const override { return {}; }
  bool Connected() const override { return false; }
  std::string CodeName(int code) const override { return code == kConnectFailed ? "connect failed" : "error"; }
};

}  // namespace

std::unique_ptr<BattleService> MakeBattleService() { return std::make_unique<ClientBattleService>(); }

}  // namespace game
