#include "battle/server/Room.h"

#include "battle/protocol/Wire.h"
#include "battle/server/Metrics.h"
#include "battle/server/Seat.h"


#include <algorithm>

namespace battle {


Room::Room(boost::asio::io_context& io, Metrics& metrics, std::string gameId, RoomInfo settings, int frameRate,
           int historyFrames)
    : strand_(boost::asio::make_strand(io)),
      timer_(strand_),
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
  seats_.push_back(seat);
  if (settings_.ownerId.empty()) settings_.ownerId = seat->openId;
}

void Room::RemoveLocked(const Seat* seat) {
  seats_.erase(std::remove_if(seats_.begin(), seats_.end(), [&](const auto& s) { return s.get() == seat; }),
               seats_.end());
  if (seat->openId == settings_.ownerId) settings_.ownerId = seats_.empty() ? "" : seats_.front()->openId;
}

void Room::BroadcastLocked(const std::shared_ptr<const std::string>& text, const Seat* except) const {
  for (const auto& s : seats_)
    if (s.get() != except && s->online) s->Send(text);
}

bool Room::StartSyncLocked() {
  if (syncing_ || closed_) return false;
  syncing_ = true;
  nextTick_ = std::chrono::steady_clock::now() + period_;
  Arm();
  return true;
}

void Room::CloseLocked() {
  closed_ = true;
  timer_.cancel();
  history_.clear();
}

void Room::ReleaseSeatsLocked() {
  for (auto& s : seats_) s->SetRoom(nullptr);
  seats_.clear();
}

void Room::Arm() {
  timer_.expires_at(nextTick_);
  timer_.async_wait([self = shared_from_this()](const boost::system::error_code& ec) {
    if (!ec) self->Tick();
  });
}

void Room::Tick() {
  std::lock_guard lock(mutex);
  if (closed_ || !syncing_) return;
  auto now = std::chrono::steady_clock::now();
  metrics_.tickDelay.Observe(std::chrono::duration<double>(now - nextTick_).count());

  // One item per seat that has something queued: the oldest text, so a burst spreads over later frames.
  ++frameId_;
  auto wallMicros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::string text = R"({"id":)" + std::to_string(frameId_) + R"(,"time":)" + std::to_string(wallMicros) + R"(,"items":[)";
  bool first = true;
  for (const auto& s : seats_) {
    if (s->pending.empty()) continue;
    if (!first) text += ',';
    first = false;
    text += s->pending.front();
    s->pending.pop_front();
  }
  text += "]}";
  auto frameText = std::make_shared<const std::string>(std::move(text));
  history_.push_back(frameText);
  while (history_.size() > historyFrames_) {
    history_.pop_front();
    ++historyFirst_;
  }
  std::string event;
  event.reserve(frameText->size() + 32);
  event += R"({"event":"frame","frame":)";
  event += *frameText;
  event += '}';
  auto message = std::make_shared<const std::string>(std::move(event));
  BroadcastLocked(message);
  metrics_.framesTotal.fetch_add(1, std::memory_order_relaxed);

  // Ticks keep to the schedule (no drift); after a long stall the schedule restarts instead of bursting.
  nextTick_ += period_;
  if (nextTick_ + 5 * period_ < now) nextTick_ = now + period_;
  Arm();
}

bool Room::FramesLocked(uint64_t from, uint64_t to, std::vector<std::shared_ptr<const std::string>>& out,
                        uint64_t& firstAvailable) const {
  firstAvailable = historyFirst_;
  if (from < historyFirst_) return false;
  to = std::min({to, frameId_, from + kMaxFramesPerReply - 1});
  for (uint64_t id = from; id <= to; ++id) out.push_back(history_[id - historyFirst_]);
  return true;
}

}  // namespace battle
