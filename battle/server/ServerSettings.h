// Everything the battle server can be told: where to listen, which games it serves (their secret keys),
// the frame rate and the limits that keep one process safe on the open internet. Read from a JSON file,
// the environment and flags; Validate() says what is wrong in words a person running the server can act on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace battle {

// One game the server serves. The key is a secret: it is never logged and never sent.
struct GameKey {
  std::string gameId;
  std::string secretKey;
};

struct SettingsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ServerSettings {
  std::string address = "0.0.0.0";
  uint16_t port = 7450;  // 0: any free port (tests, the embedded server)
  int threads = 0;       // 0: one per core

  int frameRate = 15;      // room ticks per second
  int graceSeconds = 15;   // how long a dropped player keeps its seat
  int frameHistory = 0;    // frames a room keeps for missing-frame requests; 0: enough for the grace period
  std::vector<std::string> roomTypes = {"Battle", "BattleSameScene"};

  size_t maxMessageBytes = 16384;   // largest WebSocket message accepted
  size_t maxFrameDataBytes = 4096;  // largest text in one sendFrame
  int requestsPerSecond = 60;       // per connection; bursts up to the same number
  int maxRooms = 20000;
  int maxConnections = 30000;
  int connectionsPerOpenId = 4;
  int idleTimeoutSeconds = 60;   // no request for this long closes the connection
  int loginTimeoutSeconds = 10;  // a connection must log in within this
  int clockSkewSeconds = 300;    // accepted difference between a login's time and the server's
  size_t nonceCapacity = 1000000;
  size_t maxQueuedBytes = 1 << 20;  // unsent bytes to one client before it is dropped as too slow

  std::vector<GameKey> games;

  std::filesystem::path tlsCertificate;  // PEM chain; empty: plain WebSocket and HTTP
  std::filesystem::path tlsPrivateKey;

  // A cluster of nodes sharing Redis; empty redis: one process on its own.
  std::string redis;          // "host:port"
  std::string redisPassword;  // from redis_password_file, redis_password_env or CUBESHOT_BATTLE_REDIS_PASSWORD
  std::string publicAddress;  // "host:port" clients are sent to for this node; default: address and port
  std::string nodeId;         // default: the public address
  int heartbeatSeconds = 2;   // presence refresh; a node is dead 3 heartbeats after its last

  // Reads a settings file (keys in docs/battle.md); unknown keys and wrong types are errors.
  static ServerSettings FromFile(const std::filesystem::path& file);
  // Adds games from CUBESHOT_BATTLE_GAMES ("gameid:secretkey,gameid:secretkey"), if set.
  void AddGamesFromEnvironment();
  // Empty when the settings can run; otherwise a description of the first problem.
  std::string Validate() const;

  int ThreadCount() const;
  int HistoryFrames() const;
  // The cluster password from CUBESHOT_BATTLE_REDIS_PASSWORD when no other source gave one.
  void AddRedisPasswordFromEnvironment();
};

}  // namespace battle
