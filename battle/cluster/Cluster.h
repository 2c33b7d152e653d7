// This node's place in a cluster of battle servers that share Redis. Presence: the node's key
// (cubeshot:node:<id> = its public address) lives for three heartbeats and is refreshed every heartbeat, so
// a node whose key expired is dead. Matchmaking: rooms waiting for a player are listed per game, room type
// and size (cubeshot:wait:...), and a player's node claims the oldest one with one atomic script, so two
// nodes never give one seat twice; a room on another node is reached with a one-time seat ticket. Logins:
// nonces are remembered cluster-wide with their time-to-live. While Redis is unreachable every call fails
// at once (the node serves its rooms and matches locally) and the heartbeat keeps trying to reconnect.
#pragma once

#include "battle/cluster/RedisLink.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace battle {

struct ClusterSettings {
  std::string redisAddress;   // "host:port"
  std::string redisPassword;  // empty: none; never logged
  std::string nodeId;
  std::string publicAddress;  // what clients are told to connect to for this node
  int heartbeatSeconds = 2;
};

class Cluster {
 public:
  struct Node {
    std::string id;
    std::string address;
    int64_t rooms = 0;
  };
  enum class Nonce { kFresh, kReplayed, kUnknown };

  // `rooms` gives this node's room count for its presence record.
  Cluster(ClusterSettings settings, std::function<size_t()> rooms);
  ~Cluster();  // stops the heartbeat and withdraws the node's presence
  Cluster(const Cluster&) = delete;
  Cluster& operator=(const Cluster&) = delete;

  void Start();
  bool Up() const { return link_.Up(); }
  // Changes whenever the node connects to Redis anew; what it listed before may be gone (a restart).
  uint64_t Generation() const { return link_.Connections(); }
  const std::string& NodeId() const { return settings_.nodeId; }
  const std::string& PublicAddress() const { return settings_.publicAddress; }
  int TimeToLiveSeconds() const { return 3 * settings_.heartbeatSeconds; }

  // Remembers a login nonce for `seconds`; kUnknown while Redis is unreachable.
  Nonce UseNonce(const std::string& key, int seconds);
  // The oldest waiting-room entry ("node|room|openId") of a live node in `list` whose player is not
  // `openId`, taken out of the list; nullopt when there is none or Redis is unreachable.
  std::optional<std::string> Claim(const std::string& list, const std::string& openId);
  bool Publish(const std::string& list, const std::string& entry);
  void Withdraw(const std::string& list, const std::string& entry);
  // A one-time ticket for `value`, valid for a minute; nullopt while Redis is unreachable.
  std::optional<std::string> IssueTicket(const std::string& value);
  // The ticket's value, and the ticket is gone; nullopt for an unknown or used ticket or when unreachable.
  std::optional<std::string> Redeem(const std::string& ticket);
  // The public address of a live node; nullopt for a dead one.
  std::optional<std::string> AddressOf(const std::string& nodeId);

  // The live nodes as of the last heartbeat.
  std::vector<Node> View() const;
  // The node's id, Redis's state and the cluster view in the Prometheus text format.
  std::string MetricsText() const;

  static std::string WaitList(const std::string& gameId, const std::string& roomType, int maxPlayers);

 private:
  void Beat();
  void Run();

  ClusterSettings settings_;
  std::function<size_t()> rooms_;
  RedisLink link_;
  mutable std::mutex mutex_;
  std::vector<Node> view_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
  std::atomic<uint64_t> redirects_{0}, claims_{0}, tickets_{0};
};

}  // namespace battle
