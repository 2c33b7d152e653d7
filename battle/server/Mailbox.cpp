/*
 * Delivers texts on the thread of one io_context: a call from that thread goes straight to the
 * receiver, others queue under the mutex, and the first of a batch posts Drain.
 */
#include "battle/server/Mailbox.h"

#include <boost/asio/post.hpp>

namespace battle {

Mailbox::Mailbox(boost::asio::execution_context& context)
    : boost::asio::execution_context::service(context), io_(static_cast<boost::asio::io_context&>(context)) {}

void Mailbox::Send(std::shared_ptr<Receiver> to, std::shared_ptr<const std::string> text) {
  if (io_.get_executor().running_in_this_thread()) return to->Take(std::move(text));
  bool post = false;
  {
    std::lock_guard lock(mutex_);
    waiting_.emplace_back(std::move(to), std::move(text));
    post = !std::exchange(posted_, true);
  }
  if (post) boost::asio::post(io_, [this] { Drain(); });
}

void Mailbox::Drain() {
  {
    std::lock_guard lock(mutex_);
    draining_.swap(waiting_);
    posted_ = false;
  }
  // Take runs with the mutex released, so other threads can queue meanwhile.
  for (auto& [to, text] : draining_) to->Take(std::move(text));
  draining_.clear();  // keeps its capacity for the next pass
}

void Mailbox::shutdown() {
  std::lock_guard lock(mutex_);
  waiting_.clear();
}

}  // namespace battle
