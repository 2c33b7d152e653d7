// A logged-in player: its identity, its place in a room and what it has queued for the room's next
// ticks. A seat outlives its connection for the grace period, so a client whose line drops can log in
// again with the seat's token and carry on where it was.
//
// Locking: the room fields (name ... pending) are guarded by the mutex of the room the seat is in; the
// connection, the room pointer and the reply cache by the seat's own mutex, which is always taken last.
#pragma once

#include "battle/server/Peer.h"
#include "battle/server/PendingTexts.h"

#include <boost/asio/steady_timer.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace battle {

class Room;

class Seat {
 public:
  Seat(std::string token, std::string gameId, std::string openId)
      : token(std::move(token)), gameId(std::move(gameId)), openId(std::move(openId)) {}

  const std::string token;  // secret handle for resuming the seat after a reconnect
  const std::string gameId;
  const std::string openId;  // also the player's id in room lists and frames

  // Guarded by the room's mutex.
  std::string name;
  std::string customProfile;
  uint64_t customStatus = 0;
  int teamId = 0;
  bool online = true;
  PendingTexts pending;  // frame items not yet relayed, oldest first, as JSON object texts

  // Guarded by the service's lobby mutex.
  std::unique_ptr<boost::asio::steady_timer> grace;
  uint64_t graceGeneration = 0;

  std::shared_ptr<Peer> GetPeer() const;
  void SetPeer(const std::shared_ptr<Peer>& peer);
  std::shared_ptr<Room> GetRoom() const;
  void SetRoom(const std::shared_ptr<Room>& room);
  // Sends to the seat's current connection, if it has one.
  void Send(const std::shared_ptr<const std::string>& text) const;

  // Replies to requests that change state are kept so a resent request (same id) is answered again
  // instead of acting twice. Returns the kept reply, or null; `tooOld` is set for an id older than all
  // kept ones.
  std::shared_ptr<const std::string> CachedReply(uint64_t id, bool& tooOld) const;
  void CacheReply(uint64_t id, std::shared_ptr<const std::string> reply);

 private:
  static constexpr size_t kKeptReplies = 256;
  mutable std::mutex mutex_;
  std::weak_ptr<Peer> peer_;
  std::shared_ptr<Room> room_;
  std::deque<std::pair<uint64_t, std::shared_ptr<const std::string>>> replies_;
  uint64_t forgottenUpTo_ = 0;
};

}  // namespace battle
