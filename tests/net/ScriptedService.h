// A battle service a test plays by hand: it records every request, answers each one when the test says
// (or at once with success, when `answerAtOnce`), holds the room the test sets, and delivers frames,
// player-left and room-lost broadcasts when asked. Callbacks run on the caller's thread, as a page's
// client does, so NetMain sees them through its action queue exactly as from a service's thread.
#pragma once

#include "game/net/BattleService.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game::test {

class ScriptedService final : public BattleService {
 public:
  struct Request {
    std::string op;      // "init", "detail", "match", "create", "status", "leave", "start", "send"
    std::string detail;  // the room type, the status, the text sent
    std::function<void(int)> done;
  };

  // What the session does and what it is told, shared with the test after the service went to NetMain.
  struct Script {
    bool answerAtOnce = true;
    std::vector<Request> log;       // every request, in order
    std::deque<std::size_t> unanswered;  // indices into log
    BattleRoom room;
    std::string playerId = "1000001";
    bool connected = true;
    FrameHandler frames;
    PlayerLeftHandler left;
    RoomLostHandler lost;

    // Answers the oldest unanswered request of `op` with `code`; false when there is none.
    bool Answer(const std::string& op, int code = 0);
    int Count(const std::string& op) const;
    std::vector<std::string> Sent() const;  // the texts of "send" requests
    // Frame `id` of the room, ticked at TickTime(id).
    void Frame(std::uint64_t id, std::vector<BattleFrameItem> items);
    // The service's tick time of frame `id` at its default 15 frames a second, microseconds.
    static std::int64_t TickTime(std::uint64_t id) { return static_cast<std::int64_t>(id) * 1000000 / 15; }
  };

  explicit ScriptedService(std::shared_ptr<Script> script) : s_(std::move(script)) {}

  void Init(const BattleConfig& config, Callback done) override { Add("init", config.openId, std::move(done)); }
  void GetRoomDetail(RoomCallback done) override { Add("detail", "", std::move(done)); }
  void MatchRoom(const std::string& roomType, int, const BattleProfile&, RoomCallback done) override {
    Add("match", roomType, std::move(done));
  }
  void CreateRoom(const std::string&, const std::string& roomType, int, const std::string&, bool, int,
                  const BattleProfile&, RoomCallback done) override {
    Add("create", roomType, std::move(done));
  }
  void ChangeCustomPlayerStatus(std::uint64_t status, Callback done) override {
    Add("status", std::to_string(status), std::move(done));
  }
  void LeaveRoom(Callback done) override { Add("leave", "", std::move(done)); }
  void StartFrameSync(Callback done) override { Add("start", "", std::move(done)); }
  void SendFrame(std::string data, Callback done) override { Add("send", std::move(data), std::move(done)); }
  void OnFrame(FrameHandler h) override { s_->frames = std::move(h); }
  void OnPlayerLeft(PlayerLeftHandler h) override { s_->left = std::move(h); }
  void OnRoomLost(RoomLostHandler h) override { s_->lost = std::move(h); }
  BattleRoom Room() const override { return s_->room; }
  std::string PlayerId() const override { return s_->playerId; }
  bool Connected() const override { return s_->connected; }
  std::string CodeName(int code) const override { return "code " + std::to_string(code); }

 private:
  void Add(std::string op, std::string detail, std::function<void(int)> done);

  std::shared_ptr<Script> s_;
};

}  // namespace game::test
