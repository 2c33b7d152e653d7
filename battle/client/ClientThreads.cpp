/*
 * Runs one thread per io_context and hands the contexts out in turn, so handlers on one context
 * never run at the same time.
 */
#include "battle/client/ClientThreads.h"

namespace battle {

ClientThreads::ClientThreads(int count) {
  for (int i = 0; i < std::max(1, count); ++i) {
    contexts_.push_back(std::make_unique<boost::asio::io_context>(1));
    guards_.emplace_back(contexts_.back()->get_executor());
  }
  for (auto& c : contexts_) threads_.emplace_back([io = c.get()] { io->run(); });
}

ClientThreads::~ClientThreads() {
  guards_.clear();
  // stop() makes run() return even with handlers still queued.
  for (auto& c : contexts_) c->stop();
  for (auto& t : threads_)
    if (t.joinable()) t.join();
}

boost::asio::io_context& ClientThreads::Io() {
  return *contexts_[next_.fetch_add(1, std::memory_order_relaxed) % contexts_.size()];
}

}  // namespace battle
