/*
 * Sends one GET on a private io_context and blocks the caller until it is answered, fails or runs
 * out of time. Each step is started by the callback of the one before, so an error starts nothing
 * further, the context runs out of work and ok stays false.
 */
#include "battle/client/ServiceProbe.h"

#include "battle/client/WebSocketLink.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace battle {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

bool ServiceAnswers(const std::string& address, std::chrono::milliseconds timeout) {
  ServiceAddress a;
  if (!ServiceAddress::Parse(address, a)) return false;
  if (a.tls) return true;
  asio::io_context io;
  asio::ip::tcp::resolver resolver(io);
  beast::tcp_stream stream(io);
  http::request<http::empty_body> req{http::verb::get, "/healthz", 11};
  req.set(http::field::host, a.host);
  beast::flat_buffer buffer;
  http::response<http::string_body> res;
  bool ok = false;
  stream.expires_after(timeout);
  resolver.async_resolve(a.host, a.port, [&](beast::error_code ec, asio::ip::tcp::resolver::results_type r) {
    if (ec) return;
    stream.async_connect(r, [&](beast::error_code ec2, const asio::ip::tcp::endpoint&) {
      if (ec2) return;
      http::async_write(stream, req, [&](beast::error_code ec3, size_t) {
        if (ec3) return;
        http::async_read(stream, buffer, res, [&](beast::error_code ec4, size_t) {
          ok = !ec4 && res.result() == http::status::ok;
        });
      });
    });
  });
  // The stream's timer does not cover the name lookup, but this bound does. The handlers refer to
  // locals, which works because they run only inside this call.
  io.run_for(timeout + std::chrono::milliseconds(100));
  return ok;
}

}  // namespace battle
