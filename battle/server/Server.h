// The battle server: a listening socket, a pool of I/O threads and the service behind them. Start() binds
// and returns (the threads run on); Stop() closes every connection cleanly and joins the threads. The
// executable and the game's embedded server both use it.
#pragma once

#include "battle/server/ServerSettings.h"

#include <cstdint>
#include <memory>
#include <string>

namespace battle {

class Server {
 public:
  explicit Server(ServerSettings settings);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds the address and starts the threads. Throws std::runtime_error with a readable message when the
  // address cannot be bound or the TLS files cannot be loaded.
  void Start();
  // Stops accepting, closes every connection (going away), waits up to a second for the closes to go out,
  // then ends the threads. Safe to call more than once and from any thread but an I/O thread.
  void Stop();

  uint16_t Port() const;
  const ServerSettings& Settings() const;
  std::string MetricsText() const;
  size_t RoomCount() const;

 private:
  void StartCluster();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace battle
