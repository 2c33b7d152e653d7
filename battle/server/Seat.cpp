/*
 * The connection is held weakly and the room strongly, both behind the seat's mutex, so sending to
 * a seat whose connection is gone does nothing.
 */
#include "battle/server/Seat.h"

namespace battle {

std::shared_ptr<Peer> Seat::GetPeer() const {
  std::lock_guard lock(mutex_);
  return peer_.lock();
}

void Seat::SetPeer(const std::shared_ptr<Peer>& peer) {
  std::lock_guard lock(mutex_);
  peer_ = peer;
}

std::shared_ptr<Room> Seat::GetRoom() const {
  std::lock_guard lock(mutex_);
  return room_;
}

void Seat::SetRoom(const std::shared_ptr<Room>& room) {
  std::lock_guard lock(mutex_);
  room_ = room;
}

void Seat::Send(const std::shared_ptr<const std::string>& text) const {
  // GetPeer has released the mutex by now, so the peer's Send runs without it.
  if (auto peer = GetPeer()) peer->Send(text);
}

std::shared_ptr<const std::string> Seat::CachedReply(uint64_t id, bool& tooOld) const {
  std::lock_guard lock(mutex_);
  tooOld = id <= forgottenUpTo_;
  if (replies_.empty() || id > replies_.back().first) return nullptr;  // the usual case: a new request
  for (auto it = replies_.rbegin(); it != replies_.rend(); ++it)
    if (it->first == id) return it->second;
  return nullptr;
}

void Seat::CacheReply(uint64_t id, std::shared_ptr<const std::string> reply) {
  std::lock_guard lock(mutex_);
  replies_.emplace_back(id, std::move(reply));
  if (replies_.size() > kKeptReplies) {
    // With replies 1 to 257 cached, the 257th pushes out reply 1, and a resent request 1 is then
    // reported as too old.
    forgottenUpTo_ = std::max(forgottenUpTo_, replies_.front().first);
    replies_.pop_front();
  }
}

}  // namespace battle
