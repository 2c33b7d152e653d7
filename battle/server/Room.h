// One room: up to its maximum of seats, the room's settings, and once frame synchronisation has started
// the tick that relays every seat's queued text as one frame, plus the history of recent frames for
// clients that missed some. The room ticks on the I/O thread it was made for (RoomTicker). Membership
// changes go through Service (which also holds the lobby lock); the room's own mutex guards everything
// here and the room fields of its seats.
#pragma once

#include "battle/protocol/RoomInfo.h"

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace battle {

class Metrics;
class Seat;

class Room : public std::enable_shared_from_this<Room> {
 public:
  Room(boost::asio::io_context& io, Metrics& metrics, std::string gameId, RoomInfo settings, int frameRate,
       int historyFrames);

  std::mutex mutex;

  // Everything below expects `mutex` to be held.
  const std::string& Id() const { return settings_.roomId; }
  const std::string& GameId() const { return gameId_; }
  const RoomInfo& Settings() const { return settings_; }
  RoomInfo InfoLocked() const;
  const std::vector<std::shared_ptr<Seat>>& Seats() const { return seats_; }
  bool Contains(const Seat* seat) const;
  bool Full() const { return static_cast<int>(seats_.size()) >= settings_.maxPlayers; }
  bool Syncing() const { return syncing_; }
  bool Closed() const { return closed_; }
  uint64_t FrameId() const { return frameId_; }

  void AddLocked(const std::shared_ptr<Seat>& seat);
  void RemoveLocked(const Seat* seat);
  // Sends text to every online seat except `except`.
  void BroadcastLocked(const std::shared_ptr<const std::string>& text, const Seat* except = nullptr) const;
  // Starts ticking; false when already syncing.
  bool StartSyncLocked();
  void CloseLocked();
  // Lets go of every seat (rooms and seats point at each other; this breaks the ring at shutdown).
  void ReleaseSeatsLocked();

  // Frames from..to (clamped to what exists and to kMaxFramesPerReply), as the frame events that carried
  // them (FrameOf gives the frame object inside). Returns false when `from` is older than the history
  // (firstAvailable tells what is left).
  bool FramesLocked(uint64_t from, uint64_t to, std::vector<std::shared_ptr<const std::string>>& out,
                    uint64_t& firstAvailable) const;
  // The frame object inside a frame event text.
  static std::string_view FrameOf(const std::string& event);

  // Called by the ticker once a period, on the room's thread: broadcasts one frame stamped `wallMicros`.
  // False once the room is closed (the ticker lets it go).
  bool Tick(int64_t wallMicros);

  // Where the lobby keeps the room among those open to matchmaking (guarded by the lobby mutex).
  bool waiting = false;
  std::list<std::shared_ptr<Room>>::iterator waitingPos;
  // The room's entry in the cluster's waiting list, while it is listed there (lobby mutex).
  std::string publishedEntry;

 private:
  boost::asio::io_context& io_;
  Metrics& metrics_;
  std::string gameId_;
  RoomInfo settings_;  // the players and frame fields of RoomInfo are filled by InfoLocked
  std::chrono::steady_clock::duration period_;
  size_t historyFrames_;
  std::vector<std::shared_ptr<Seat>> seats_;
  bool syncing_ = false;
  bool closed_ = false;
  uint64_t frameId_ = 0;
  std::deque<std::shared_ptr<const std::string>> history_;  // frame events historyFirst_ .. frameId_
  uint64_t historyFirst_ = 1;
};

}  // namespace battle
