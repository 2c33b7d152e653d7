// One accepted TCP (or TLS) connection. It first reads an HTTP request: a WebSocket upgrade becomes a
// battle session whose text messages go to Service; GET /healthz and /metrics are answered and the
// connection closed; anything else gets its HTTP status. Everything of one connection runs on its I/O
// thread (one thread per I/O context).
#pragma once

#include "battle/server/Metrics.h"
#include "battle/server/Peer.h"
#include "battle/server/ServerSettings.h"
#include "battle/server/Service.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <memory>

namespace battle {

// Starts serving an accepted socket; `tls` null for plain connections.
// `io` is the context the socket runs on; it must be run by one thread.
void ServeConnection(boost::asio::ip::tcp::socket socket, boost::asio::io_context& io, boost::asio::ssl::context* tls,
                     Service& service, Metrics& metrics, const ServerSettings& settings);

}  // namespace battle
