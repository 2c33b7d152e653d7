// Ticks the synchronising rooms of one I/O thread, all with one timer. The frame period is split into
// kSlots; each room is dealt to the slot with the fewest rooms and ticks once a period when its slot
// comes round, so a thread wakes kSlots times a period whatever its number of rooms, the rooms of one
// slot go out in one pass (their frames written while the thread is awake anyway), and the load stays
// spread over the period. One per I/O context (an Asio service: asio::use_service).
#pragma once

#include <boost/asio/execution_context.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <array>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace battle {

class Metrics;
class Room;

class RoomTicker : public boost::asio::execution_context::service {
 public:
  static constexpr int kSlots = 8;

  using key_type = RoomTicker;
  static inline boost::asio::execution_context::id id;

  explicit RoomTicker(boost::asio::execution_context& context);

  // Starts ticking `room` every `period` (the same for every room of a thread); from any thread. A room
  // is let go on the first pass after it is closed.
  void Add(std::shared_ptr<Room> room, std::chrono::steady_clock::duration period, Metrics& metrics);

 private:
  void shutdown() override;
  void Arm();
  void Pass();
  void TakeIncoming();

  boost::asio::io_context& io_;
  boost::asio::steady_timer timer_;
  std::mutex mutex_;  // guards the four below
  std::vector<std::shared_ptr<Room>> incoming_;
  bool armed_ = false;
  std::chrono::steady_clock::duration sharedPeriod_{};
  Metrics* sharedMetrics_ = nullptr;
  // Below: the thread's own.
  std::chrono::steady_clock::duration period_{};
  Metrics* metrics_ = nullptr;
  std::array<std::vector<std::shared_ptr<Room>>, kSlots> slots_;
  int slot_ = 0;  // the slot of the next pass
  std::chrono::steady_clock::time_point next_;
  bool stopped_ = false;
};

}  // namespace battle
