// The battle server a game starts inside its own process when nothing answers at its configured address,
// so two game windows on one machine can play each other with no set-up. It listens on loopback only and
// serves just the game's own identity, with the same rules as the standalone server.
#pragma once

#include "battle/server/Server.h"

#include <cstdint>
#include <memory>
#include <string>

namespace battle {

// Starts a server on 127.0.0.1:port (0: a free port) for one game; two I/O threads. Throws
// std::runtime_error when it cannot start (port taken, malformed game id or key).
std::unique_ptr<Server> StartEmbeddedServer(const GameKey& game, uint16_t port = 0);

}  // namespace battle
