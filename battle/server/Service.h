// The battle service's logic, apart from any transport: logins, the lobby (matchmaking and the seats of
// every logged-in player), the requests of each operation and what happens when a connection drops. A
// transport hands it every text message of a peer with Handle and tells it of the close with OnClosed;
// tests and the fuzz target drive it the same way with peers of their own.
//
// Locks, always in this order: the lobby mutex, then a room's mutex, then a seat's own mutex.
#pragma once

#include "battle/protocol/NonceCache.h"
#include "battle/protocol/Request.h"
#include "battle/protocol/RoomInfo.h"
#include "battle/server/Metrics.h"
#include "battle/server/Peer.h"
#include "battle/server/ServerSettings.h"

#include <boost/asio/io_context.hpp>
#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace battle {

class Cluster;
class Room;
class Seat;

class Service {
 public:
  // `now` gives the wall clock in seconds (tests move it to check the clock-skew window).
  Service(const ServerSettings& settings, boost::asio::io_context& io, Metrics& metrics,
          std::function<int64_t()> now = nullptr);
  // With several I/O contexts (one per thread): `next` hands out the context for each new room and timer.
  Service(const ServerSettings& settings, std::function<boost::asio::io_context&()> next, Metrics& metrics,
          std::function<int64_t()> now = nullptr);
  ~Service();

  // A connection was opened / a text message arrived / the connection ended. All calls for one peer come
  // from one thread at a time. `admit`: count the message against the rate here (false when the transport has).
  void OnOpen(const std::shared_ptr<Peer>& peer);
  void Handle(const std::shared_ptr<Peer>& peer, std::string_view text, bool admit = true);
  void OnClosed(const std::shared_ptr<Peer>& peer);
  // Why the peer should be closed now (login or idle time-out), or empty.
  std::string ExpiredReason(const Peer& peer, std::chrono::steady_clock::time_point now) const;
  // Logs a refused input (at most a few lines per peer, unless `always`, and a bounded number per second
  // in all) and counts it.
  void Refuse(Peer& peer, const std::string& what, bool always = false);
  // Counts one incoming frame of any kind (text, binary, ping) against the peer's rate; false when over it,
  // after answering or cutting off a flood.
  bool Admit(Peer& peer, std::chrono::steady_clock::time_point now);

  // Joins a cluster (null: none). Set before the first connection; the cluster outlives the service's use.
  void SetCluster(Cluster* cluster) { cluster_ = cluster; }

  // Closes every connection (going away) and room; later logins are refused.
  void Shutdown();
  bool ShuttingDown() const { return stopping_; }

  size_t RoomCount() const;
  size_t SeatCount() const;
  // Sockets open, kept by the transport and checked against maxConnections. Shared, because a connection
  // may be destroyed with the I/O context after the service is gone.
  std::shared_ptr<std::atomic<int>> openSockets = std::make_shared<std::atomic<int>>(0);

 private:
  struct Result {
    int code = 0;
    nlohmann::json fields = nlohmann::json::object();
    std::string error;  // set for bad input, which is also logged
    bool silent = false;  // success is not answered (an accepted frame text: the frame that carries it is the answer)
  };

  void Reply(Peer& peer, uint64_t id, const Result& r, bool cache);
  void HandleFlood(Peer& peer);
  void Login(const std::shared_ptr<Peer>& peer, const Request& req);
  Result Dispatch(const std::shared_ptr<Seat>& seat, const Request& req);
  Result MatchRoom(const std::shared_ptr<Seat>& seat, const Request& req);
  Result CreateRoom(const std::shared_ptr<Seat>& seat, const Request& req);
  Result ChangeCustomStatus(const std::shared_ptr<Seat>& seat, const Request& req);
  Result LeaveRoom(const std::shared_ptr<Seat>& seat);
  Result StartFrameSync(const std::shared_ptr<Seat>& seat);
  Result SendFrame(const std::shared_ptr<Seat>& seat, const Request& req);
  Result RequestFrames(const std::shared_ptr<Seat>& seat, const Request& req, std::string& rawReply, uint64_t id);
  Result GetRoomDetail(const std::shared_ptr<Seat>& seat);

  // The match profile that goes with a match or room request.
  struct Profile {
    std::string name;
    uint64_t status = 0;
    std::string profile;
  };
  // Reads the match profile ("player": {name, customStatus, customProfile}).
  bool ReadProfile(FieldReader& f, Profile& out);
  bool KnownRoomType(const std::string& type) const;
  // Lobby-locked helpers.
  std::shared_ptr<Room> NewRoomLocked(const std::shared_ptr<Seat>& opener, RoomInfo settings);
  void JoinLocked(const std::shared_ptr<Room>& room, const std::shared_ptr<Seat>& seat);
  // Puts the seat with its profile into the room and answers with the room (the join of matchRoom and
  // createRoom).
  Result SeatLocked(const std::shared_ptr<Room>& room, const std::shared_ptr<Seat>& seat, const Profile& profile);
  // The oldest waiting room of the seat's game, type and size that this player is not already in.
  std::shared_ptr<Room> FindWaitingLocked(const std::shared_ptr<Seat>& seat, const std::string& type, int maxPlayers);
  static bool HoldsOpenIdLocked(const Room& room, const std::string& openId);
  // Cluster matchmaking: a waiting room claimed through Redis (a local one, or a redirect to another
  // node's in `redirect`); nullptr when there is none.
  std::shared_ptr<Room> ClaimLocked(const std::shared_ptr<Seat>& seat, const std::string& type, int maxPlayers,
                                    const Profile& profile, Result& redirect);
  // Lists a public room that still waits in the cluster's waiting list.
  void PublishLocked(const std::shared_ptr<Room>& room);
  // After Redis was reconnected (it may have restarted empty): lists the waiting rooms listed before again.
  void RelistLocked();
  // A login with a seat ticket: the seat joins the room the ticket names; the code says whether it did.
  int RedeemTicketLocked(const std::string& ticket, const std::shared_ptr<Seat>& seat, nlohmann::json& fields);
  void RemoveFromRoomLocked(const std::shared_ptr<Room>& room, const std::shared_ptr<Seat>& seat);
  void UpdateWaitingLocked(const std::shared_ptr<Room>& room);
  void DropSeatLocked(const std::shared_ptr<Seat>& seat);
  void StartGraceLocked(const std::shared_ptr<Seat>& seat);
  void GraceOver(const std::shared_ptr<Seat>& seat, uint64_t generation);

  const ServerSettings& settings_;
  std::function<boost::asio::io_context&()> nextIo_;
  Metrics& metrics_;
  std::function<int64_t()> now_;
  NonceCache nonces_;
  std::unordered_map<std::string, std::string> keys_;  // game id -> secret key
  std::atomic<bool> stopping_{false};

  mutable std::mutex lobby_;
  std::unordered_map<std::string, std::shared_ptr<Seat>> seats_;   // by token
  std::unordered_map<std::string, int> connectionsPerOpenId_;      // by game id + open id
  std::unordered_map<std::string, std::list<std::shared_ptr<Room>>> waiting_;  // by game id + room type
  std::unordered_map<std::string, std::shared_ptr<Room>> rooms_;   // by room id
  uint64_t nextRoom_ = 1;
  Cluster* cluster_ = nullptr;
  uint64_t listedGeneration_ = 1;  // the cluster's generation the waiting rooms were listed in

  mutable std::mutex peersMutex_;
  std::unordered_map<Peer*, std::weak_ptr<Peer>> peers_;

  std::atomic<int64_t> logSecond_{0};
  std::atomic<int> logLines_{0};
};

}  // namespace battle
