// One WebSocket connection of the client: connect, a read loop that hands over each text message, a write
// queue, close. Used only on the client's strand; a new link is made for every (re)connection, so a late
// callback of an old link is told apart by the link it names. This is the client's whole transport: the
// Beast one (WebSocketLink.desktop.cpp) speaks plain and TLS WebSocket; a page's is the browser's WebSocket
// (WebSocketLink.web.cpp); another (a test double) comes in through its own LinkFactory.
#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/system/error_code.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace battle {

struct ServiceAddress {
  bool tls = false;
  std::string host;
  std::string port;
  std::string path = "/";

  // Reads "host:port", "ws://host:port[/path]" or "wss://host:port[/path]"; false when malformed.
  static bool Parse(const std::string& text, ServiceAddress& out);
};

class WebSocketLink {
 public:
  using ConnectHandler = std::function<void(boost::system::error_code)>;
  using MessageHandler = std::function<void(std::string message)>;
  using CloseHandler = std::function<void(boost::system::error_code)>;

  // The longest message a link takes; a requestFrames reply of 32 full frames fits well inside.
  static constexpr size_t kMaxIncoming = 4 << 20;

  virtual ~WebSocketLink() = default;
  // Resolves, connects, (TLS handshake,) WebSocket handshake, all within `timeout`.
  virtual void Connect(const ServiceAddress& address, std::chrono::milliseconds timeout, ConnectHandler done) = 0;
  // Starts the read loop: onMessage per text message, onClosed once when the link ends.
  virtual void Run(MessageHandler onMessage, CloseHandler onClosed) = 0;
  virtual void Write(std::shared_ptr<const std::string> text) = 0;
  virtual void Close() = 0;
};

// Makes the links of one client; its callbacks run on the client's strand.
class LinkFactory {
 public:
  virtual ~LinkFactory() = default;
  // A link on `strand` for `address`; `verifyTls`: check the certificate and host name of wss addresses.
  virtual std::shared_ptr<WebSocketLink> Make(const boost::asio::any_io_executor& strand, const ServiceAddress& address,
                                              bool verifyTls) = 0;

  // Boost.Beast over TCP, or over TLS for wss addresses (a desktop only).
  static std::shared_ptr<LinkFactory> Beast();
  // The platform's links: Beast on a desktop; in a page the browser's WebSocket, whose address must be
  // wss:// when the page itself came over https.
  static std::shared_ptr<LinkFactory> Default();
};

}  // namespace battle
