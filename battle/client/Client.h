// The battle service client the game's online session sits on. It connects and signs in with the game's
// identity, asks for rooms, sets the ready status, starts frame synchronisation and sends one text per
// frame; it delivers every frame once and in order (fetching missing ones itself) and tells of players
// leaving. Replies and broadcasts arrive on the client's own I/O thread, never the caller's: the game
// queues them onto its main loop. (A page has no threads: there they arrive between its animation frames,
// see ClientThreads.) A dropped connection is re-established (at most reconnectMaxTimes,
// reconnectInterval apart) into the same seat; unanswered requests are resent every resendInterval until
// resendTimeout, after which their callback gets kTimeout.
//
//   battle::Client client;
//   client.OnFrame([](const battle::Frame& f) { ... });
//   client.Init(config, [&](int code) { if (code == 0) client.MatchRoom({"Battle", 2, profile}, ...); });
#pragma once

#include "battle/client/ClientConfig.h"
#include "battle/client/ClientThreads.h"
#include "battle/client/WebSocketLink.h"
#include "battle/protocol/Frame.h"
#include "battle/protocol/RoomInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace battle {

class Client {
 public:
  using Callback = std::function<void(int code)>;
  using RoomCallback = std::function<void(int code, const RoomInfo& room)>;
  using FrameHandler = std::function<void(const Frame& frame)>;
  using PlayerLeftHandler = std::function<void(const PlayerLeftInfo& left)>;
  using RoomLostHandler = std::function<void(const RoomLostInfo& lost)>;

  // `threads` null: the client runs its own I/O thread (in a page: the page's frames run it). `links` null:
  // the platform's WebSocket (LinkFactory::Default).
  explicit Client(std::shared_ptr<ClientThreads> threads = nullptr, std::shared_ptr<LinkFactory> links = nullptr);
  // Closes the connection and waits for the I/O thread to let go. Do not destroy a client from one of its
  // own callbacks.
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Connects and signs in. The callback gets 0, a login refusal (kBadSignature, ...) or kConnectFailed.
  // Calling it again after a failure starts over.
  void Init(const ClientConfig& config, Callback done);

  void GetRoomDetail(RoomCallback done);
  void MatchRoom(const MatchRoomPara& para, RoomCallback done);
  void CreateRoom(const CreateRoomPara& para, RoomCallback done);
  void ChangeCustomPlayerStatus(uint64_t status, Callback done);
  void LeaveRoom(Callback done);
  void StartFrameSync(Callback done);
  void SendFrame(std::string data, Callback done = nullptr);

  // Broadcast handlers; set them before Init.
  void OnFrame(FrameHandler handler);
  void OnPlayerLeft(PlayerLeftHandler handler);
  // The room cannot come back (the service no longer holds the seat, or reconnecting gave up): called once
  // per room, after which Room() is empty. The game returns to the menu.
  void OnRoomLost(RoomLostHandler handler);

  // Snapshots, safe from any thread.
  RoomInfo Room() const;         // the current room (roomId empty when in none)
  std::string PlayerId() const;  // the service's id of this player, set by a successful Init
  bool Connected() const;        // signed in and the connection is up
  std::string Address() const;   // "host:port" of the node talked to (a cluster may have redirected it)

  // Ends the connection for good (no reconnect); pending callbacks get kNotConnected.
  void Close();

 private:
  class Impl;
  std::shared_ptr<ClientThreads> threads_;
  std::shared_ptr<Impl> impl_;
};

}  // namespace battle
