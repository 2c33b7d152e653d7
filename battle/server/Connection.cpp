#include "battle/server/Connection.h"

#include "battle/protocol/Messages.h"
#include "battle/protocol/ResultCode.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <spdlog/spdlog.h>

#include <deque>
#include <optional>

namespace battle {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

template <class Stream>
class Connection final : public Peer {
 public:
  Connection(Stream stream, asio::io_context& io, Service& service, Metrics& metrics, const ServerSettings& settings,
             std::string remote)
      : io_(io),
        stream_(std::move(stream)),
        idle_(stream_->get_executor()),
        service_(service),
        metrics_(metrics),
        settings_(settings),
        remote_(std::move(remote)),
        sockets_(service.openSockets) {
    ++*sockets_;
  }
  ~Connection() override { --*sockets_; }

  void Start() {
    beast::get_lowest_layer(*stream_).expires_after(std::chrono::seconds(10));
    if constexpr (std::is_same_v<Stream, beast::ssl_stream<beast::tcp_stream>>) {
      stream_->async_handshake(asio::ssl::stream_base::server,
                               [self = Self()](beast::error_code ec) {
                                 if (ec) return;  // scanners and bad clients: nothing to log
                                 self->ReadHttp();
                               });
    } else {
      ReadHttp();
    }
  }

  void Send(std::shared_ptr<const std::string> text) override {
    asio::post(idle_.get_executor(), [self = Self(), text = std::move(text)]() mutable { self->Queue(std::move(text)); });
  }

  void Close(const std::string& reason, bool goingAway) override {
    asio::post(idle_.get_executor(), [self = Self(), reason, goingAway] { self->DoClose(reason, goingAway); });
  }

  const std::string& Remote() const override { return remote_; }
  asio::io_context* Context() const override { return &io_; }

 private:
  std::shared_ptr<Connection> Self() { return std::static_pointer_cast<Connection>(shared_from_this()); }

  // ---- HTTP ----

  void ReadHttp() {
    parser_.emplace();
    parser_->header_limit(8192);
    parser_->body_limit(8192);
    http::async_read(*stream_, buffer_, *parser_, [self = Self()](beast::error_code ec, size_t) {
      if (ec) return;
      self->OnHttp();
    });
  }

  void OnHttp() {
    auto& req = parser_->get();
    if (websocket::is_upgrade(req)) return Upgrade();
    auto res = std::make_shared<http::response<http::string_body>>();
    res->version(req.version());
    res->keep_alive(false);
    res->set(http::field::server, "cubeshot-battle");
    if (req.method() == http::verb::get && req.target() == "/healthz") {
      res->result(service_.ShuttingDown() ? http::status::service_unavailable : http::status::ok);
      res->set(http::field::content_type, "text/plain");
      res->body() = service_.ShuttingDown() ? "shutting down\n" : "ok\n";
    } else if (req.method() == http::verb::get && req.target() == "/metrics") {
      res->result(http::status::ok);
      res->set(http::field::content_type, "text/plain; version=0.0.4");
      res->body() = metrics_.Text();
    } else {
      res->result(http::status::not_found);
      res->set(http::field::content_type, "text/plain");
      res->body() = "not found\n";
    }
    res->prepare_payload();
    http::async_write(*stream_, *res, [self = Self(), res](beast::error_code, size_t) {
      beast::error_code ignored;
      beast::get_lowest_layer(*self->stream_).socket().shutdown(tcp::socket::shutdown_both, ignored);
    });
  }

  // ---- WebSocket ----

  void Upgrade() {
    beast::get_lowest_layer(*stream_).expires_never();
    ws_.emplace(std::move(*stream_));
    stream_.reset();
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = std::chrono::seconds(10);
    timeouts.idle_timeout = std::chrono::seconds(30);  // dead peers: pings after 15 s of silence
    timeouts.keep_alive_pings = true;
    ws_->set_option(timeouts);
    ws_->set_option(websocket::stream_base::decorator(
        [](websocket::response_type& res) { res.set(http::field::server, "cubeshot-battle"); }));
    ws_->read_message_max(settings_.maxMessageBytes);
    ws_->async_accept(parser_->release(), [self = Self()](beast::error_code ec) {
      if (ec) return;
      self->opened_ = true;
      self->service_.OnOpen(self);
      self->ArmIdle();
      self->Read();
    });
  }

  void Read() {
    ws_->async_read(buffer_, [self = Self()](beast::error_code ec, size_t n) { self->OnRead(ec, n); });
  }

  void OnRead(beast::error_code ec, size_t) {
    if (ec) {
      if (ec == websocket::error::message_too_big) {
        service_.Refuse(*this, "message too big: over " + std::to_string(settings_.maxMessageBytes) + " bytes, closed",
                        true);
      }
      return Finish();
    }
    if (!closing_) {
      if (!ws_->got_text()) {
        service_.Refuse(*this, "bad message: binary frame");
        Queue(std::make_shared<const std::string>(ErrorText(0, kBadMessage, "only text messages are accepted")));
      } else {
        auto data = buffer_.cdata();
        service_.Handle(Self(), std::string_view(static_cast<const char*>(data.data()), data.size()));
      }
    }
    buffer_.consume(buffer_.size());
    Read();
  }

  void Queue(std::shared_ptr<const std::string> text) {
    if (!ws_ || closing_ || finished_) return;
    queuedBytes_ += text->size();
    queue_.push_back(std::move(text));
    if (queuedBytes_ > settings_.maxQueuedBytes) {
      service_.Refuse(*this, "slow client: over " + std::to_string(settings_.maxQueuedBytes) + " bytes unsent, closed",
                      true);
      queue_.clear();
      queuedBytes_ = 0;
      return DoClose("too slow", false);
    }
    if (!writing_) Write();
  }

  void Write() {
    writing_ = true;
    inFlight_ = std::move(queue_.front());
    queue_.pop_front();
    queuedBytes_ -= inFlight_->size();
    ws_->text(true);
    ws_->async_write(asio::buffer(*inFlight_), [self = Self()](beast::error_code ec, size_t) {
      self->writing_ = false;
      self->inFlight_.reset();
      if (!ec && !self->queue_.empty() && !self->closing_ && !self->finished_) self->Write();
    });
  }

  void DoClose(const std::string& reason, bool goingAway) {
    if (!ws_) {
      if (stream_) {
        beast::error_code ignored;
        beast::get_lowest_layer(*stream_).socket().close(ignored);
      }
      return;
    }
    if (closing_ || finished_) return;
    closing_ = true;
    spdlog::debug("battle: closing {}: {}", remote_, reason);
    websocket::close_reason cr(goingAway ? websocket::close_code::going_away : websocket::close_code::policy_error,
                               reason);
    ws_->async_close(cr, [self = Self()](beast::error_code) {});
  }

  void ArmIdle() {
    idle_.expires_after(std::chrono::seconds(2));
    idle_.async_wait([self = Self()](beast::error_code ec) {
      if (ec || self->finished_) return;
      auto reason = self->service_.ExpiredReason(*self, std::chrono::steady_clock::now());
      if (!reason.empty()) {
        self->service_.Refuse(*self, reason + ": closed", true);
        self->DoClose(reason, false);
      }
      self->ArmIdle();
    });
  }

  void Finish() {
    if (finished_) return;
    finished_ = true;
    idle_.cancel();
    queue_.clear();
    if (opened_) service_.OnClosed(Self());
  }

  asio::io_context& io_;
  std::optional<Stream> stream_;
  std::optional<websocket::stream<Stream>> ws_;
  asio::steady_timer idle_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::deque<std::shared_ptr<const std::string>> queue_;
  std::shared_ptr<const std::string> inFlight_;  // kept alive until its write completes
  size_t queuedBytes_ = 0;
  bool writing_ = false;
  bool closing_ = false;
  bool opened_ = false;
  bool finished_ = false;
  Service& service_;
  Metrics& metrics_;
  const ServerSettings& settings_;
  std::string remote_;
  std::shared_ptr<std::atomic<int>> sockets_;
};

}  // namespace

void ServeConnection(tcp::socket socket, asio::io_context& io, asio::ssl::context* tls, Service& service,
                     Metrics& metrics, const ServerSettings& settings) {
  beast::error_code ec;
  auto endpoint = socket.remote_endpoint(ec);
  std::string remote = ec ? "?" : endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
  socket.set_option(tcp::no_delay(true), ec);
  if (tls) {
    using S = beast::ssl_stream<beast::tcp_stream>;
    std::make_shared<Connection<S>>(S(beast::tcp_stream(std::move(socket)), *tls), io, service, metrics, settings,
                                    std::move(remote))
        ->Start();
  } else {
    std::make_shared<Connection<beast::tcp_stream>>(beast::tcp_stream(std::move(socket)), io, service, metrics, settings,
                                                    std::move(remote))
        ->Start();
  }
}

}  // namespace battle
