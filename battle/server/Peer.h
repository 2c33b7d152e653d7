// One client connection as the service sees it, whatever carries it (WebSocket over TCP or TLS, or a test
// double). Send and Close may be called from any thread; the fields below belong to the connection's own
// handling (its I/O thread): the service touches them only while handling this peer's messages or its close.
#pragma once

#include "battle/server/RateLimiter.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace boost::asio {
class io_context;
}

namespace battle {

class Seat;

class Peer : public std::enable_shared_from_this<Peer> {
 public:
  virtual ~Peer() = default;

  // Queues one text message for the client.
  virtual void Send(std::shared_ptr<const std::string> text) = 0;
  // Ends the connection (a WebSocket close with a policy code, or going-away when the server stops).
  virtual void Close(const std::string& reason, bool goingAway = false) = 0;
  // The remote address, for logs.
  virtual const std::string& Remote() const = 0;
  // The I/O context the connection runs on, if it has one: a room opened by this peer ticks there, so
  // its frames reach at least this peer without crossing to another thread.
  virtual boost::asio::io_context* Context() const { return nullptr; }

  std::shared_ptr<Seat> seat;  // set by a successful login
  uint64_t loginRequestId = 0;
  std::shared_ptr<const std::string> loginReply;  // resent if the login request arrives again
  std::string countedKey;                         // game and open id counted against the per-open-id limit
  std::chrono::steady_clock::time_point connectedAt = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point lastRequest = connectedAt;
  std::unique_ptr<RateLimiter> limiter;
  std::chrono::steady_clock::time_point floodWindow = connectedAt;
  int floodDrops = 0;  // requests dropped in the current one-second window
  int warnings = 0;    // log lines written about this peer (capped)
};

}  // namespace battle
