/*
 * Gives each io_context a thread of its own, deals the contexts out in turn, and lets an outside
 * caller wait for a job on a strand.
 */
#include "battle/client/ClientThreads.h"

#include <boost/asio/post.hpp>

#include <chrono>
#include <future>

namespace battle {

ClientThreads::ClientThreads(int count) {
  for (int i = 0; i < std::max(1, count); ++i) {
    contexts_.push_back(std::make_unique<boost::asio::io_context>(1));
    // Without the guard, run() would return at once on a context that has no work yet.
    guards_.emplace_back(contexts_.back()->get_executor());
  }
  for (auto& c : contexts_) threads_.emplace_back([io = c.get()] { io->run(); });
}

ClientThreads::~ClientThreads() {
  guards_.clear();
  for (auto& c : contexts_) c->stop();
  for (auto& t : threads_)
    if (t.joinable()) t.join();
}

boost::asio::io_context& ClientThreads::Io() {
  return *contexts_[next_.fetch_add(1, std::memory_order_relaxed) % contexts_.size()];
}

void ClientThreads::RunNow(const Strand& strand, std::function<void()> job) {
  // Shared with the job: a wait that gives up leaves it something to set.
  auto ran = std::make_shared<std::promise<void>>();
  auto future = ran->get_future();
  boost::asio::post(strand, [job = std::move(job), ran] {
    job();
    ran->set_value();
  });
  // After a timed-out wait the job may still run, so what it captures must live on.
  future.wait_for(std::chrono::seconds(5));
}

}  // namespace battle
