// The load generator's run: N rooms of two real clients each, matched, ready and syncing against a
// battle server, every client answering every frame with a board text of the size a 14-cube board pack
// has, as the game does. It measures what the players see (frames, tick-to-receive latency, errors) and
// what the server spends (CPU and memory from its /metrics).
#pragma once

#include "apps/cubeshot-battle-load/ServerFigures.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace battle::load {

struct LoadOptions {
  int rooms = 100;
  int seconds = 10;
  std::vector<std::string> addresses;  // the servers (nodes of a cluster), "127.0.0.1:port"; clients in turn
  std::string gameId;
  std::string secretKey;
  int clientThreads = 4;
};

struct LoadReport {
  int roomsSyncing = 0;
  int clients = 0;
  double seconds = 0;
  uint64_t framesReceived = 0;    // frame messages received by all clients
  double latencyP50Ms = 0, latencyP99Ms = 0, latencyMaxMs = 0;
  uint64_t errors = 0;  // failed inits, matches, sends; frames out of order; lost connections
  std::string errorDetail;
  ServerFigures server;    // from the servers' /metrics, added up over the nodes
  struct Node {
    std::string address;
    ServerFigures figures;
  };
  std::vector<Node> nodes;
  int redirected = 0;  // clients whose match was on another node (redirect followed)
  double matchLocalP50Ms = 0, matchLocalP99Ms = 0, matchCrossP50Ms = 0, matchCrossP99Ms = 0;
  double redisOpsPerMatch = 0;  // Redis commands of all nodes while matching, per room
  double loadCpuCores = 0;  // what this load generator itself used, so it can be seen not to be the limit
  size_t payloadBytes = 0;
};

// A board message ("score,lose,0|14|records") with 14 cube records, as the game sends it.
std::string BoardPayload(uint32_t seed);

// Runs the load; progress goes to stderr. `report` gets the figures before the clients are closed.
LoadReport RunLoad(const LoadOptions& options, const std::function<void(const LoadReport&)>& report = nullptr);

}  // namespace battle::load
