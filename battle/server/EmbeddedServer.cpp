/*
 * Fills in the settings for a small in-process server and starts it; if Start throws, the server
 * is destroyed.
 */
#include "battle/server/EmbeddedServer.h"

namespace battle {

std::unique_ptr<Server> StartEmbeddedServer(const GameKey& game, uint16_t port) {
  ServerSettings settings;
  settings.address = "127.0.0.1";
  settings.port = port;
  settings.threads = 2;
  settings.games = {game};
  auto server = std::make_unique<Server>(std::move(settings));
  server->Start();
  return server;
}

}  // namespace battle
