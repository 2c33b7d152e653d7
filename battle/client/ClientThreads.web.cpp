// The page's client "threads": none. Every animation frame of the page first polls the contexts of the
// clients alive, which runs what they have ready, and returns; nothing ever blocks. The browser calls the
// frames (requestAnimationFrame), so the clients keep the pace of the display and rest with a hidden page.
#include "battle/client/ClientThreads.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <vector>

namespace battle {

namespace {

// The contexts of the live ClientThreads, polled in the order they were made.
std::vector<boost::asio::io_context*>& Live() {
  static std::vector<boost::asio::io_context*> live;
  return live;
}

bool gPolling = false;

EM_BOOL PollClients(double, void*) {
  // A callback may end a client, and with it its context: each one is looked up again before it is polled.
  const std::vector<boost::asio::io_context*> now = Live();
  for (boost::asio::io_context* io : now) {
    if (std::find(Live().begin(), Live().end(), io) != Live().end()) io->poll();
  }
  gPolling = !Live().empty();
  return gPolling ? EM_TRUE : EM_FALSE;
}

}  // namespace

ClientThreads::ClientThreads(int) {
  // One context however many were asked for: there is one thread to run them.
  contexts_.push_back(std::make_unique<boost::asio::io_context>(1));
  // Polling a context that has run out of work would stop it for good; the guard keeps it going.
  guards_.emplace_back(contexts_.back()->get_executor());
  Live().push_back(contexts_.back().get());
  if (!gPolling) {
    gPolling = true;
    emscripten_request_animation_frame_loop(&PollClients, nullptr);
  }
}

ClientThreads::~ClientThreads() {
  guards_.clear();
  for (auto& c : contexts_) {
    Live().erase(std::remove(Live().begin(), Live().end(), c.get()), Live().end());
    c->stop();
  }
}

boost::asio::io_context& ClientThreads::Io() {
  return *contexts_[next_.fetch_add(1, std::memory_order_relaxed) % contexts_.size()];
}

void ClientThreads::RunNow(const Strand&, std::function<void()> job) {
  // The caller is on the page's one thread and outside the strand: nothing of the strand is running.
  job();
}

}  // namespace battle
