/*
 * Room state changes run under the room's mutex, which callers of the Locked methods hold and Tick
 * takes itself. StartSyncLocked hands the room to the ticker of its I/O context. From then on each
 * Tick takes at most one queued text per seat, joins them into one numbered frame event, sends it
 * to the online seats and keeps it in a bounded history. FramesLocked serves missed frames from
 * that history until closing empties it, and a closed room makes Tick return false so the ticker
 * drops it.
 */
#include "battle/server/Room.h"

#include "battle/protocol/Wire.h"
#include "battle/server/Metrics.h"
#include "battle/server/RoomTicker.h"
#include "battle/server/Seat.h"


#include <algorithm>

namespace battle {


Room::Room(boost::asio::io_context& io, Metrics& metrics, std::string gameId, RoomInfo settings, int frameRate,
           int historyFrames)
    : io_(io),
      metrics_(metrics),
      gameId_(std::move(gameId)),
      settings_(std::move(settings)),
      period_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / frameRate))),
      historyFrames_(static_cast<size_t>(std::max(1, historyFrames))) {}

RoomInfo Room::InfoLocked() const {
  RoomInfo info = settings_;
  info.frameSyncing = syncing_;
  info.frameId = frameId_;
  for (const auto& s : seats_)
    info.players.push_back({s->openId, s->name, s->customStatus, s->customProfile, s->teamId,
                            s->online ? kOnline : kOffline});
  return info;
}

bool Room::Contains(const Seat* seat) const {
  return std::any_of(seats_.begin(), seats_.end(), [&](const auto& s) { return s.get() == seat; });
}

void Room::AddLocked(const std::shared_ptr<Seat>& seat) {
  // Team rooms deal seats to the teams in turn; plain rooms have one team.
  seat->teamId = static_cast<int>(seats_.size()) % std::max(1, settings_.teamCount);
  // The team was worked out from the size before this push: with two teams, the first three seats
  // get 0, 1 and 0.
  seats_.push_back(seat);
  if (settings_.ownerId.empty()) settings_.ownerId = seat->openId;
}

void Room::RemoveLocked(const Seat* seat) {
  seats_.erase(std::remove_if(seats_.begin(), seats_.end(), [&](const auto& s) { return s.get() == seat; }),
               seats_.end());
  // The caller must hold its own reference to the seat, because openId is read after the erase has
  // dropped the room's. An empty room is left without an owner, so the next seat added becomes it.
  if (seat->openId == settings_.ownerId) settings_.ownerId = seats_.empty() ? "" : seats_.front()->openId;
}

void Room::BroadcastLocked(const std::shared_ptr<const std::string>& text, const Seat* except) const {
  for (const auto& s : seats_)
    if (s.get() != except && s->online) s->Send(text);
}

bool Room::StartSyncLocked() {
  if (syncing_ || closed_) return false;
  syncing_ = true;
  // The ticker locks its own mutex inside Add while the room's is held. It never calls Tick with
  // that mutex held, so the two locks cannot block each other.
  boost::asio::use_service<RoomTicker>(io_).Add(shared_from_this(), period_, metrics_);
  return true;
}

void Room::CloseLocked() {
  closed_ = true;
  history_.clear();
}

void Room::ReleaseSeatsLocked() {
  for (auto& s : seats_) s->SetRoom(nullptr);
  seats_.clear();
}

namespace {
constexpr std::string_view kEventHead = R"({"event":"frame","frame":)";
}  // namespace

std::string_view Room::FrameOf(const std::string& event) {
  // Cuts off the head and the last brace, which closes the outer event object. The view points
  // into `event`, so that string must outlive it.
  return std::string_view(event).substr(kEventHead.size(), event.size() - kEventHead.size() - 1);
}

bool Room::Tick(int64_t wallMicros) {
  std::lock_guard lock(mutex);
  if (closed_) return false;
  // One item per seat that has something queued: the oldest text, so a burst spreads over later frames.
  // The event is written once and shared: both players get it and the history keeps it.
  ++frameId_;
  size_t bytes = kEventHead.size() + 64;
  for (const auto& s : seats_)
    if (!s->pending.empty()) bytes += s->pending.front().size() + 1;
  std::string event;
  event.reserve(bytes);
  event += kEventHead;
  event += R"({"id":)";
  event += std::to_string(frameId_);
  event += R"(,"time":)";
  event += std::to_string(wallMicros);
  event += R"(,"items":[)";
  bool first = true;
  for (const auto& s : seats_) {
    if (s->pending.empty()) continue;
    if (!first) event += ',';
    first = false;
    event += s->pending.front();
    s->pending.pop_front();
  }
  event += "]}}";
  auto message = std::make_shared<const std::string>(std::move(event));
  BroadcastLocked(message);
  history_.push_back(std::move(message));
  while (history_.size() > historyFrames_) {
    history_.pop_front();
    // Moves with every pop, so that a frame's index stays id - historyFirst_. With room for 3
    // frames, frame 4 pushes out frame 1 and historyFirst_ becomes 2.
    ++historyFirst_;
  }
  return true;
}

bool Room::FramesLocked(uint64_t from, uint64_t to, std::vector<std::shared_ptr<const std::string>>& out,
                        uint64_t& firstAvailable) const {
  firstAvailable = historyFirst_;
  if (from < historyFirst_) return false;
  // A `from` beyond the newest frame leaves `to` below it, so the loop adds nothing and the call
  // still returns true.
  to = std::min({to, frameId_, from + kMaxFramesPerReply - 1});
  for (uint64_t id = from; id <= to; ++id) out.push_back(history_[id - historyFirst_]);
  return true;
}

}  // namespace battle
