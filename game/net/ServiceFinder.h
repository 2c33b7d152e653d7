// Where the battle service is, found at the first match request: the configured address if something
// answers there within the probe time; otherwise, where allowed, a battle server started inside this
// process on 127.0.0.1 at that address's port, so a second game on the machine finds it at the same
// address and the two can play with no set-up. When two games start together both may find nothing and
// both try to listen: the one that loses the bind probes again and finds the other's server.
//
// Finding takes up to the probe time and more, so it runs on a worker thread and reports there; the caller
// hands the result to its main loop. The embedded server lives as long as the finder.
#pragma once

#include "game/net/BattleIdentity.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class ServiceFinder {
 public:
  struct Options {
    std::string address;            // "host:port" (or ws://host:port)
    bool embedded = true;           // start a server here when nothing answers
    std::chrono::milliseconds probe{500};
    BattleIdentity identity;        // the only game the embedded server serves
  };
  struct Result {
    bool ok = false;
    std::string address;  // where to connect
    bool embedded = false;
    std::string error;    // why nothing was found
  };
  struct Counts {
    int probes = 0;
    int embeddedStarts = 0;
    int bindFailures = 0;
  };

  ServiceFinder();
  // Waits for a find under way and stops the embedded server.
  ~ServiceFinder();
  ServiceFinder(const ServiceFinder&) = delete;
  ServiceFinder& operator=(const ServiceFinder&) = delete;

  // Finds the service on a worker thread and calls `done` there. While a find runs another is ignored.
  void Find(const Options& options, std::function<void(const Result&)> done);
  // An embedded server runs in this process.
  bool Serving() const;
  Counts counts() const;

  // The port of "host:port" or "ws://host:port"; nothing when there is none in 1-65535.
  static std::optional<int> PortOf(std::string_view address);

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace game
