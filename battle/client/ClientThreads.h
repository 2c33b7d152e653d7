// The I/O threads a battle client runs on. Each client makes its own single thread unless it is given a
// shared pool (the load generator runs thousands of clients on a few threads). A client's callbacks are
// serialised on its strand either way.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/executor_work_guard.hpp>

#include <thread>
#include <vector>

namespace battle {

class ClientThreads {
 public:
  explicit ClientThreads(int count = 1);
  ~ClientThreads();  // stops the threads; every client on them must be gone first
  ClientThreads(const ClientThreads&) = delete;
  ClientThreads& operator=(const ClientThreads&) = delete;

  boost::asio::io_context& Io() { return io_; }

 private:
  boost::asio::io_context io_;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_;
  std::vector<std::thread> threads_;
};

}  // namespace battle
