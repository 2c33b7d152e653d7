/*
 * Start checks the settings, loads TLS, binds the socket, joins the cluster if Redis is
 * configured, queues the first accept and the metrics sampler, and only then starts one thread per
 * I/O context. Each accepted socket is given to the next context in turn and handed to
 * ServeConnection with the shared service. Stop closes the acceptor, shuts the service down, waits
 * briefly for connections to end, then stops the contexts and joins the threads.
 */
#include "battle/server/Server.h"

#include "battle/cluster/Cluster.h"
#include "battle/server/Connection.h"
#include "battle/server/Metrics.h"
#include "battle/server/Service.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <spdlog/spdlog.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace battle {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// One I/O context per thread: a connection, a room or a timer lives on one context, so the threads share
// no run queue (a single shared queue costs more in lock traffic than the work it schedules).
struct Server::Impl {
  explicit Impl(ServerSettings s) : settings(std::move(s)) {
    int n = settings.ThreadCount();
    for (int i = 0; i < n; ++i) {
      // The hint of 1 tells Asio that a single thread will run this context, which is what Start
      // arranges.
      contexts.push_back(std::make_unique<asio::io_context>(1));
      // Without a work guard, run() would return as soon as its context had nothing to do, and
      // that thread would end.
      guards.emplace_back(contexts.back()->get_executor());
    }
    service.emplace(settings, [this]() -> asio::io_context& { return Next(); }, metrics);
    // The strand lets Stop close the acceptor without racing an accept handler, as both run on it.
    acceptor.emplace(asio::make_strand(*contexts[0]));
    sampler.emplace(*contexts[0]);
  }

  // The counter may wrap around; the remainder still picks a valid context, and relaxed order is
  // enough because nothing else depends on it.
  asio::io_context& Next() { return *contexts[next.fetch_add(1, std::memory_order_relaxed) % contexts.size()]; }

  void Accept() {
    auto& io = Next();
    // The new socket belongs to `io`, but this handler runs on the acceptor's strand. One accept
    // is pending at a time, and the next is asked for at the end of the handler.
    acceptor->async_accept(io, [this, &io](boost::system::error_code ec, tcp::socket socket) {
      if (ec) {
        // A closed acceptor ends the accept loop; other errors fall through to the Accept below.
        if (ec == asio::error::operation_aborted || !acceptor->is_open()) return;
        // Out of descriptors and the like: note it and keep accepting.
        metrics.CountError("accept failed");
        spdlog::warn("battle: accept failed: {}", ec.message());
      } else if (service->ShuttingDown()) {
        // Returning destroys the socket, which closes it, and no further accept is queued.
        return;
      } else if (service->openSockets->load() >= settings.maxConnections) {
        metrics.CountError("too many connections");
        boost::system::error_code ignored;
        socket.close(ignored);
      } else {
        ServeConnection(std::move(socket), io, tls ? &*tls : nullptr, *service, metrics, settings);
      }
      Accept();
    });
  }

  void Sample() {
    sampler->expires_after(std::chrono::seconds(1));
    sampler->async_wait([this](boost::system::error_code ec) {
      if (ec) return;
      auto now = std::chrono::steady_clock::now();
      // The measured time is passed on instead of one second, because the timer is set again only
      // after each sample and may fire late.
      metrics.Sample(std::chrono::duration<double>(now - lastSample).count());
      lastSample = now;
      Sample();
    });
  }

  ServerSettings settings;
  Metrics metrics;
  std::vector<std::unique_ptr<asio::io_context>> contexts;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
  std::atomic<size_t> next{0};
  std::optional<Service> service;
  std::optional<tcp::acceptor> acceptor;
  std::optional<asio::steady_timer> sampler;
  std::chrono::steady_clock::time_point lastSample = std::chrono::steady_clock::now();
  std::optional<asio::ssl::context> tls;
  std::unique_ptr<Cluster> cluster;  // with a redis setting
  std::vector<std::thread> threads;
  uint16_t port = 0;
  std::atomic<bool> stopped{false};

  // The service goes before the contexts: it cancels its timers on them and lets go of its rooms; the
  // handlers still queued are then destroyed with the contexts, never run.
  ~Impl() {
    acceptor.reset();
    cluster.reset();
    sampler.reset();
    guards.clear();
    for (auto& c : contexts) c->stop();
    service.reset();
    contexts.clear();
  }
};

Server::Server(ServerSettings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {}

Server::~Server() { Stop(); }

void Server::Start() {
  auto& s = impl_->settings;
  // Validate returns the first problem as text, or an empty string when there is none.
  if (auto problem = s.Validate(); !problem.empty()) throw std::runtime_error(problem);
  if (!s.tlsCertificate.empty()) {
    impl_->tls.emplace(asio::ssl::context::tls_server);
    boost::system::error_code ec;
    impl_->tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                            asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                            asio::ssl::context::no_tlsv1_1);
    impl_->tls->use_certificate_chain_file(s.tlsCertificate.string(), ec);
    if (ec) throw std::runtime_error("cannot load TLS certificate " + s.tlsCertificate.string() + ": " + ec.message());
    // Loaded after the certificate, so that OpenSSL can refuse a key that does not belong to it.
    impl_->tls->use_private_key_file(s.tlsPrivateKey.string(), asio::ssl::context::pem, ec);
    if (ec) throw std::runtime_error("cannot load TLS private key " + s.tlsPrivateKey.string() + ": " + ec.message());
  }
  boost::system::error_code ec;
  // Accepts numeric addresses only; a host name fails here, as nothing is looked up.
  auto address = asio::ip::make_address(s.address, ec);
  if (ec) throw std::runtime_error("bad listen address \"" + s.address + "\"");
  tcp::endpoint endpoint(address, s.port);
  auto& acc = *impl_->acceptor;
  acc.open(endpoint.protocol(), ec);
  // Each step runs only if the ones before it succeeded, so the error reported below is the first
  // one.
  if (!ec) acc.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acc.bind(endpoint, ec);
  if (!ec) acc.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) throw std::runtime_error("cannot listen on " + s.address + ":" + std::to_string(s.port) + ": " + ec.message());
  // With port 0 the system picks a free port, so the real one is read back. StartCluster needs it
  // for the public address.
  impl_->port = acc.local_endpoint().port();
  if (!s.redis.empty()) StartCluster();
  impl_->Accept();
  impl_->Sample();
  int n = s.ThreadCount();
  // Accepts and samples queued above wait until these threads run the contexts, so the setup
  // before this has no handler running beside it.
  for (int i = 0; i < n; ++i) impl_->threads.emplace_back([this, i] { impl_->contexts[i]->run(); });
  spdlog::info("battle: listening on {}:{} ({}, {} threads, {} Hz, {} games)", s.address, impl_->port,
               impl_->tls ? "TLS" : "plain", n, s.frameRate, s.games.size());
}

void Server::StartCluster() {
  auto& s = impl_->settings;
  ClusterSettings c;
  c.redisAddress = s.redis;
  c.redisPassword = s.redisPassword;
  // A wildcard address cannot be connected to, so loopback stands in for it. That reaches only
  // this machine; a cluster over several hosts needs public_address.
  std::string host = s.address == "0.0.0.0" || s.address == "::" ? "127.0.0.1" : s.address;
  c.publicAddress = s.publicAddress.empty() ? host + ":" + std::to_string(impl_->port) : s.publicAddress;
  // The public address doubles as the node's id when none is given.
  c.nodeId = s.nodeId.empty() ? c.publicAddress : s.nodeId;
  c.heartbeatSeconds = s.heartbeatSeconds;
  impl_->cluster = std::make_unique<Cluster>(std::move(c), [this] { return impl_->service->RoomCount(); });
  impl_->service->SetCluster(impl_->cluster.get());
  impl_->metrics.extra = [cluster = impl_->cluster.get()] { return cluster->MetricsText(); };
  // Started last, once the service and the metrics both know the cluster.
  impl_->cluster->Start();
}

void Server::Stop() {
  // The first call does the work; later calls return at once, even if the first is still joining
  // threads.
  if (!impl_ || impl_->stopped.exchange(true)) return;
  // No threads means that Start was not called or failed before launching them, so there is
  // nothing to wind down.
  if (impl_->threads.empty()) return;
  asio::post(impl_->acceptor->get_executor(), [this] {
    boost::system::error_code ignored;
    impl_->acceptor->close(ignored);
  });
  impl_->service->Shutdown();
  // Give the close frames a moment to go out, then stop whatever is left.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (impl_->metrics.connections.load() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  impl_->guards.clear();
  // Clearing the guards is not enough to end run(), because the sampler sets its timer again every
  // second.
  for (auto& c : impl_->contexts) c->stop();
  for (auto& t : impl_->threads) t.join();
  impl_->threads.clear();
  spdlog::info("battle: stopped");
}

uint16_t Server::Port() const { return impl_->port; }
const ServerSettings& Server::Settings() const { return impl_->settings; }
std::string Server::MetricsText() const { return impl_->metrics.Text(); }
size_t Server::RoomCount() const { return impl_->service->RoomCount(); }

}  // namespace battle
