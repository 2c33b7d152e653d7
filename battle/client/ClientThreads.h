// The I/O threads a battle client runs on. Each client makes its own single thread unless it is given a
// shared pool (the load generator runs thousands of clients on a few threads). A client's callbacks are
// serialised on its strand either way.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/executor_work_guard.hpp>

#include <atomic>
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

 private:
  std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
  std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> guards_;
  std::vector<std::thread> threads_;
  std::atomic<size_t> next_{0};
};

}  // namespace battle
