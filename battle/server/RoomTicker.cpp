/*
 * Add may be called from any thread, so it only leaves the room in a locked inbox and, if the
 * ticker is idle, posts the start of the timer to the I/O thread. There each Pass empties the
 * inbox, ticks the rooms of one slot, moves on to the next slot and arms the timer again, until no
 * slot or inbox holds a room.
 */
#include "battle/server/RoomTicker.h"

#include "battle/server/Metrics.h"
#include "battle/server/Room.h"

#include <boost/asio/post.hpp>

#include <algorithm>

namespace battle {

using Clock = std::chrono::steady_clock;

RoomTicker::RoomTicker(boost::asio::execution_context& context)
    : boost::asio::execution_context::service(context),
      io_(static_cast<boost::asio::io_context&>(context)),
      timer_(io_) {}

void RoomTicker::Add(std::shared_ptr<Room> room, Clock::duration period, Metrics& metrics) {
  bool start = false;
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(room));
    sharedPeriod_ = period;
    sharedMetrics_ = &metrics;
    // Only the Add that finds the ticker idle starts it, so two timer chains never run side by
    // side.
    start = !std::exchange(armed_, true);
  }
  if (start) {
    boost::asio::post(io_, [this] {
      TakeIncoming();
      next_ = Clock::now() + period_ / kSlots;
      Arm();
    });
  }
}

void RoomTicker::Arm() {
  timer_.expires_at(next_);
  timer_.async_wait([this](const boost::system::error_code& ec) {
    if (!ec && !stopped_) Pass();
  });
}

void RoomTicker::TakeIncoming() {
  std::vector<std::shared_ptr<Room>> incoming;
  {
    std::lock_guard lock(mutex_);
    incoming.swap(incoming_);
    period_ = sharedPeriod_;
    metrics_ = sharedMetrics_;
  }
  for (auto& room : incoming) {
    // Ties go to the lowest slot: three rooms added to empty slots land in 0, 1 and 2.
    auto fewest = std::min_element(slots_.begin(), slots_.end(),
                                   [](const auto& a, const auto& b) { return a.size() < b.size(); });
    fewest->push_back(std::move(room));
  }
}

void RoomTicker::Pass() {
  auto now = Clock::now();
  TakeIncoming();
  Metrics& metrics = *metrics_;
  metrics.tickDelay.Observe(std::chrono::duration<double>(now - next_).count());
  const int64_t wallMicros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  auto& rooms = slots_[slot_];
  uint64_t ticked = 0;
  // Ticks each room of the slot and drops the closed ones, keeping the others in order.
  rooms.erase(std::remove_if(rooms.begin(), rooms.end(),
                             [&](const std::shared_ptr<Room>& room) {
                               bool open = room->Tick(wallMicros);
                               ticked += open;
                               return !open;
                             }),
              rooms.end());
  metrics.framesTotal.fetch_add(ticked, std::memory_order_relaxed);
  slot_ = (slot_ + 1) % kSlots;
  if (std::all_of(slots_.begin(), slots_.end(), [](const auto& slot) { return slot.empty(); })) {
    std::lock_guard lock(mutex_);
    // An Add since TakeIncoming saw armed_ still true and posted nothing, so stopping here without
    // this check would leave its room unticked.
    if (incoming_.empty()) {
      armed_ = false;  // idle: the next Add starts the timer again
      return;
    }
  }
  // Passes keep to the schedule (no drift); after a long stall the schedule restarts instead of bursting.
  const auto step = period_ / kSlots;
  next_ += step;
  // At 30 Hz a step is about 4.2 ms, and the schedule restarts once it is more than about 167 ms
  // behind.
  if (next_ + 5 * period_ < now) next_ = now + step;
  Arm();
}

void RoomTicker::shutdown() {
  stopped_ = true;
  timer_.cancel();
  for (auto& slot : slots_) slot.clear();
  std::lock_guard lock(mutex_);
  incoming_.clear();
}

}  // namespace battle
