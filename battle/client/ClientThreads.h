// The I/O threads a battle client runs on. Each client makes its own single thread unless it is given a
// shared pool (the load generator runs thousands of clients on a few threads). A client's callbacks are
// serialised on its strand either way.
//
// A page has one thread, the browser's, so there are no I/O threads (ClientThreads.web.cpp): the contexts
// are run by the page's animation frames, each frame first running whatever the clients have ready
// (replies, broadcasts, resends, reconnects, time-outs). The callbacks then come on the game's thread,
// between its frames; a page in the background, whose frames the browser stops, catches up when it is
// shown again.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/strand.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace battle {

class ClientThreads {
 public:
  explicit ClientThreads(int count = 1);
  ~ClientThreads();  // stops the threads; every client on them must be gone first
  ClientThreads(const ClientThreads&) = delete;
  ClientThreads& operator=(const ClientThreads&) = delete;

  // One context per thread, handed out in turn: a client stays on the one it was given.
  boost::asio::io_context& Io();

  using Strand = boost::asio::strand<boost::asio::io_context::executor_type>;
  // Runs `job` on `strand`, from outside it, and returns once it has run: posted and waited for (at most
  // 5 s, the threads may be stopping); in a page, where the caller is the only thread, run at once.
  static void RunNow(const Strand& strand, std::function<void()> job);

 private:
  std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
  std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> guards_;
  std::vector<std::thread> threads_;
  std::atomic<size_t> next_{0};
};

}  // namespace battle
