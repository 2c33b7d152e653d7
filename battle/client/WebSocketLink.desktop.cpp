// The desktop's links: Boost.Beast WebSocket over TCP, or over TLS (OpenSSL) for wss addresses.
#include "battle/client/WebSocketLink.h"

#include "battle/client/LinkState.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <openssl/ssl.h>

#include <mutex>
#include <optional>

namespace battle {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// One WebSocket over Next, either a plain TCP stream or TLS around one. Control passes from
// Connect through Secure to Handshake, and Run then starts the read loop. Each pending operation
// holds a shared_ptr to the link, keeping it alive until the handler has run. The members have no
// lock, so calls must come on the executor given to the constructor.
template <class Next>
class Link final : public WebSocketLink, private LinkState, public std::enable_shared_from_this<Link<Next>> {
 public:
  template <class... Args>
  explicit Link(const asio::any_io_executor& strand, Args&&... args)
      : resolver_(strand), ws_(strand, std::forward<Args>(args)...) {}

  void Connect(const ServiceAddress& address, std::chrono::milliseconds timeout, ConnectHandler done) override {
    address_ = address;
    done_ = std::move(done);
    // Set before the lookup, so time spent there counts against the connect and TLS handshake that
    // follow.
    beast::get_lowest_layer(ws_).expires_after(timeout);
    resolver_.async_resolve(address.host, address.port,
                            [self = this->shared_from_this()](beast::error_code ec, tcp::resolver::results_type r) {
                              if (ec) return self->Fail(ec);
                              beast::get_lowest_layer(self->ws_).async_connect(
                                  r, [self](beast::error_code ec2, const tcp::endpoint&) {
                                    if (ec2) return self->Fail(ec2);
                                    // Turns off Nagle's algorithm so small messages leave at once;
                                    // a failure costs only latency, so ec2 is not checked.
                                    beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true), ec2);
                                    self->Secure();
                                  });
                            });
  }

  void Run(MessageHandler onMessage, CloseHandler onClosed) override {
    onMessage_ = std::move(onMessage);
    onClosed_ = std::move(onClosed);
    Read();
  }

  void Write(std::shared_ptr<const std::string> text) override {
    if (closed_) return;
    queue_.push_back(std::move(text));
    // Beast allows one write at a time; a text given meanwhile waits in queue_ for the completion
    // handler.
    if (!writing_) WriteNext();
  }

  void Close() override {
    if (!MarkClosed()) return;
    // A close frame can go out only after the WebSocket handshake; before that the socket is
    // closed, which aborts a connect in progress.
    if (open_) {
      ws_.async_close(websocket::close_code::normal, [self = this->shared_from_this()](beast::error_code) {});
    } else {
      beast::error_code ignored;
      beast::get_lowest_layer(ws_).socket().close(ignored);
    }
  }

 private:
  void Secure() {
    // Decided at compile time, because a plain tcp_stream has no native_handle() and the TLS
    // branch would not compile for it.
    if constexpr (std::is_same_v<Next, beast::ssl_stream<beast::tcp_stream>>) {
      // Names the host in the TLS greeting (SNI), so a server with several certificates can pick
      // one; it must precede the handshake.
      if (!SSL_set_tlsext_host_name(ws_.next_layer().native_handle(), address_.host.c_str())) {
        return Fail(beast::error_code(static_cast<int>(::ERR_get_error()), asio::error::get_ssl_category()));
      }
      // Under verify_peer, a valid certificate issued for another host is refused too.
      ws_.next_layer().set_verify_callback(asio::ssl::host_name_verification(address_.host));
      ws_.next_layer().async_handshake(asio::ssl::stream_base::client,
                                       [self = this->shared_from_this()](beast::error_code ec) {
                                         if (ec) return self->Fail(ec);
                                         self->Handshake();
                                       });
    } else {
      Handshake();
    }
  }

  void Handshake() {
    // The WebSocket stream keeps its own timeouts from here; the connect deadline left running
    // would cut off a healthy connection.
    beast::get_lowest_layer(ws_).expires_never();
    websocket::stream_base::timeout t{};
    t.handshake_timeout = std::chrono::seconds(10);
    t.idle_timeout = std::chrono::seconds(30);
    // A quiet link is pinged after half the idle time, 15 s; a peer silent for the full 30 s makes
    // the read fail.
    t.keep_alive_pings = true;
    ws_.set_option(t);
    ws_.read_message_max(kMaxIncoming);
    ws_.async_handshake(address_.host, address_.path, [self = this->shared_from_this()](beast::error_code ec) {
      if (ec) return self->Fail(ec);
      self->open_ = true;
      // Run from a local, the handler may call Close, which clears done_, without destroying
      // itself.
      auto done = std::move(self->done_);
      if (done) done({});
    });
  }

  void Fail(beast::error_code ec) {
    auto done = std::move(done_);
    if (done) done(ec);
  }

  void Read() {
    ws_.async_read(buffer_, [self = this->shared_from_this()](beast::error_code ec, size_t) {
      // A failed read ends the link: later writes do nothing and the owner is told, unless Close
      // has already dropped its handler.
      if (ec) {
        self->open_ = false;
        self->closed_ = true;
        auto closed = std::move(self->onClosed_);
        self->onMessage_ = nullptr;
        if (closed) closed(ec);
        return;
      }
      std::string text = beast::buffers_to_string(self->buffer_.data());
      // Without this the next message would be appended to the current one.
      self->buffer_.consume(self->buffer_.size());
      if (self->onMessage_) self->onMessage_(std::move(text));
      self->Read();
    });
  }

  void WriteNext() {
    writing_ = true;
    // asio::buffer does not own the bytes, so inFlight_ keeps the text alive until the write
    // completes.
    inFlight_ = std::move(queue_.front());
    queue_.pop_front();
    ws_.text(true);
    ws_.async_write(asio::buffer(*inFlight_), [self = this->shared_from_this()](beast::error_code ec, size_t) {
      self->writing_ = false;
      self->inFlight_.reset();
      if (!ec && !self->closed_ && !self->queue_.empty()) self->WriteNext();
    });
  }

  tcp::resolver resolver_;
  websocket::stream<Next> ws_;
  ServiceAddress address_;
  beast::flat_buffer buffer_;
  std::shared_ptr<const std::string> inFlight_;
  bool writing_ = false;
  bool open_ = false;
};

class BeastLinks final : public LinkFactory {
 public:
  std::shared_ptr<WebSocketLink> Make(const asio::any_io_executor& strand, const ServiceAddress& address,
                                      bool verifyTls) override {
    if (!address.tls) return std::make_shared<Link<beast::tcp_stream>>(strand);
    std::lock_guard lock(mutex_);
    if (!tls_) {
      tls_.emplace(asio::ssl::context::tls_client);
      boost::system::error_code ignored;
      tls_->set_default_verify_paths(ignored);
    }
    // The wss links share one context, and each new TLS stream copies its verify mode. Setting the
    // mode and making the link under the same lock lets two clients with different verifyTls each
    // get their own.
    tls_->set_verify_mode(verifyTls ? asio::ssl::verify_peer : asio::ssl::verify_none);
    return std::make_shared<Link<beast::ssl_stream<beast::tcp_stream>>>(strand, *tls_);
  }

 private:
  std::mutex mutex_;
  std::optional<asio::ssl::context> tls_;  // made on the first wss address
};

}  // namespace

std::shared_ptr<LinkFactory> LinkFactory::Beast() { return std::make_shared<BeastLinks>(); }

std::shared_ptr<LinkFactory> LinkFactory::Default() { return Beast(); }

}  // namespace battle
