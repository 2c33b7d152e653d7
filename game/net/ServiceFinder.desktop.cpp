// The desktop's finder: an HTTP probe of the service's health address, and the embedded battle server.
#include "game/net/ServiceFinder.h"

#include "battle/client/ServiceProbe.h"
#include "battle/server/EmbeddedServer.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace game {

namespace {
constexpr int kRounds = 4;  // probe, bind, probe again after a lost race, ...
}

// State shared by the finder and its worker thread. The mutex guards server, serverAddress and
// counts; finding is atomic and is used without it.
struct ServiceFinder::Impl {
  std::mutex mutex;
  std::thread worker;
  std::atomic<bool> finding{false};
  std::unique_ptr<battle::Server> server;
  std::string serverAddress;
  Counts counts;

  // Runs on the worker thread. The mutex is held only for short state changes and not during a
  // probe or a server start, so Serving() and counts() need not wait for those.
  Result Run(const Options& o) {
    {
      std::lock_guard lock(mutex);
      // A server started by an earlier search is reported without probing; it is kept until the
      // finder is destroyed.
      if (server) return {true, serverAddress, true, {}};
    }
    const std::optional<int> port = PortOf(o.address);
    for (int round = 0; round < kRounds; ++round) {
      {
        std::lock_guard lock(mutex);
        ++counts.probes;
      }
      if (battle::ServiceAnswers(o.address, o.probe)) return {true, o.address, false, {}};
      if (!o.embedded) return {false, {}, false, "nothing answers at " + o.address};
      // The port is needed only for serving, so an address without one can still be probed and
      // found above.
      if (!port) return {false, {}, false, "no port in the battle address " + o.address};
      try {
        auto started = battle::StartEmbeddedServer({o.identity.gameId, o.identity.secretKey},
                                                   static_cast<std::uint16_t>(*port));
        std::lock_guard lock(mutex);
        server = std::move(started);
        serverAddress = "127.0.0.1:" + std::to_string(*port);
        ++counts.embeddedStarts;
        spdlog::info("battle: nothing answered at {}; serving {} on {}", o.address, o.identity.gameId, serverAddress);
        return {true, serverAddress, true, {}};
      } catch (const std::exception& e) {
        // Most likely another game bound the port a moment ago: its server answers the next probe.
        std::lock_guard lock(mutex);
        ++counts.bindFailures;
        spdlog::info("battle: embedded server on port {} did not start ({}); probing again", *port, e.what());
      }
    }
    return {false, {}, false, "no battle service at " + o.address};
  }
};

ServiceFinder::ServiceFinder() : impl_(std::make_shared<Impl>()) {}

ServiceFinder::~ServiceFinder() {
  // Joined first, because a running worker may still store a server that has to be stopped below.
  if (impl_->worker.joinable()) impl_->worker.join();
  std::unique_ptr<battle::Server> server;
  {
    std::lock_guard lock(impl_->mutex);
    server = std::move(impl_->server);
  }
  if (server) server->Stop();
}

void ServiceFinder::Find(const Options& options, std::function<void(const Result&)> done) {
  // While a search is running, a further call returns here and its done is not called.
  if (impl_->finding.exchange(true)) return;
  // A finished thread stays joinable until joined, and assigning over a joinable std::thread
  // terminates the program.
  if (impl_->worker.joinable()) impl_->worker.join();
  impl_->worker = std::thread([impl = impl_, options, done = std::move(done)] {
    const Result result = impl->Run(options);
    impl->finding = false;
    // Called on the worker thread; the joins in Find and in the destructor wait for it to return.
    done(result);
  });
}

bool ServiceFinder::Serving() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->server != nullptr;
}

ServiceFinder::Counts ServiceFinder::counts() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->counts;
}

}  // namespace game
