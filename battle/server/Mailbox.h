// Messages handed to the connections of one I/O thread by the other threads, batched: whatever arrives
// while the thread is busy goes out in one pass, so a thread that sends to many connections of another
// wakes it once instead of once per message. One per I/O context (an Asio service: asio::use_service).
#pragma once

#include <boost/asio/execution_context.hpp>
#include <boost/asio/io_context.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace battle {

class Mailbox : public boost::asio::execution_context::service {
 public:
  // What a message is handed to, on its own thread.
  class Receiver {
   public:
    virtual ~Receiver() = default;
    virtual void Take(std::shared_ptr<const std::string> text) = 0;
  };

  using key_type = Mailbox;
  static inline boost::asio::execution_context::id id;

  explicit Mailbox(boost::asio::execution_context& context);

  // Hands `text` to `to` on this mailbox's thread: at once when called there, else in the next pass.
  void Send(std::shared_ptr<Receiver> to, std::shared_ptr<const std::string> text);

 private:
  void shutdown() override;
  void Drain();

  boost::asio::io_context& io_;
  std::mutex mutex_;
  std::vector<std::pair<std::shared_ptr<Receiver>, std::shared_ptr<const std::string>>> waiting_;
  std::vector<std::pair<std::shared_ptr<Receiver>, std::shared_ptr<const std::string>>> draining_;
  bool posted_ = false;
};

}  // namespace battle
