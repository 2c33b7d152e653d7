// One connection to Redis, shared by the threads of a node: a command is sent and its reply read under a
// mutex, with a short time-out. Callers never wait for a reconnect: while the link is down every command
// fails at once, and the node's heartbeat calls Reconnect. The password is never logged.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct redisContext;

namespace battle {

// What a command returned: nil, an integer, a string (bulk or status) or an array of those.
struct RedisReply {
  enum class Kind { kNil, kInteger, kString, kArray };
  Kind kind = Kind::kNil;
  int64_t integer = 0;
  std::string text;
  std::vector<RedisReply> items;
};

class RedisLink {
 public:
  // `address` "host:port"; `password` empty for none.
  RedisLink(std::string address, std::string password, std::chrono::milliseconds timeout);
  ~RedisLink();
  RedisLink(const RedisLink&) = delete;
  RedisLink& operator=(const RedisLink&) = delete;

  // Connects (and authenticates) if down; true when up afterwards.
  bool Reconnect();
  bool Up() const;
  // Sends one command; nullopt when the link is down, the command failed or Redis answered an error (the
  // link is then marked down, except for an error reply, which is logged).
  std::optional<RedisReply> Command(const std::vector<std::string>& args);
  uint64_t Commands() const;  // commands sent, for /metrics
  uint64_t Connections() const;  // connections made so far: a new one after an outage may meet an empty Redis

 private:
  void DropLocked(const char* why);

  const std::string host_;
  const int port_;
  const std::string password_;
  const std::chrono::milliseconds timeout_;
  mutable std::mutex mutex_;
  redisContext* context_ = nullptr;
  uint64_t commands_ = 0;
  uint64_t connections_ = 0;
  bool warned_ = false;  // "Redis is down" is logged once per outage
};

}  // namespace battle
