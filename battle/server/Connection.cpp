/*
 * Carries one client from its accepted socket to the end of its session: an optional TLS
 * handshake, one HTTP request, then either a short answer or a WebSocket. The transport sits in
 * stream_ during HTTP and moves to ws_ on an upgrade. Incoming texts go from OnRead to Service;
 * outgoing ones pass through the Mailbox into queue_ and are written one at a time. Pending
 * asynchronous operations hold a shared pointer to the connection, so it lives until the last of
 * them and the last outside reference are gone. Once the session is open, a failing read is what
 * leads to Finish.
 */
#include "battle/server/Connection.h"

#include "battle/protocol/Messages.h"
#include "battle/protocol/ResultCode.h"
#include "battle/server/Mailbox.h"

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

// What the WebSocket runs on once the HTTP exchange is over. A plain connection drops Beast's tcp_stream
// (a timer and shared state per operation, a type-erased executor) for a bare socket bound to its I/O
// context: the WebSocket keeps its own time-outs, and the frames of thousands of rooms a second go through
// here. TLS keeps its stream as it is.
template <class Stream>
struct WebSocketLayer {
  using type = Stream;
  static type From(Stream&& stream, asio::io_context&) { return std::move(stream); }
};

template <>
struct WebSocketLayer<beast::tcp_stream> {
  using type = asio::basic_stream_socket<tcp, asio::io_context::executor_type>;
  // Moves the descriptor itself: release detaches it from the old socket without closing it, and
  // assign adopts it on the new executor. The protocol has to be read first, while the old socket
  // is still open. If release fails, the returned socket stays unopened and the accept that
  // follows on it reports the error.
  static type From(beast::tcp_stream&& stream, asio::io_context& io) {
    type socket(io.get_executor());
    beast::error_code ec;
    auto protocol = stream.socket().local_endpoint(ec).protocol();
    auto native = stream.socket().release(ec);
    if (!ec) socket.assign(protocol, native, ec);
    return socket;
  }
};

constexpr unsigned kHeaderLimit = 8192;  // request line and headers
constexpr unsigned kBodyLimit = 8192;

template <class Stream>
class Connection final : public Peer, public Mailbox::Receiver {
 public:
  // idle_ takes its executor from *stream_, so stream_ must stay declared before it. The socket
  // counter is held by shared pointer, so the destructor can still decrement it if the service has
  // gone first.
  Connection(Stream stream, asio::io_context& io, Service& service, Metrics& metrics, const ServerSettings& settings,
             std::string remote)
      : io_(io),
        mailbox_(asio::use_service<Mailbox>(io)),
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

  // Needs a shared pointer to own the object already, since Self() relies on it, so this cannot
  // move into the constructor. The ten seconds are set once and cover the handshake and the HTTP
  // request together.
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

  // Everything of a connection runs on its I/O thread (one thread per context, so no strand): a send from
  // that thread is queued at once, one from another goes through the thread's mailbox.
  void Send(std::shared_ptr<const std::string> text) override {
    // The aliasing pointer shares ownership with the Peer but points at the Receiver base; a
    // separately made shared pointer would delete the object twice.
    mailbox_.Send(std::shared_ptr<Mailbox::Receiver>(shared_from_this(), this), std::move(text));
  }
  void Take(std::shared_ptr<const std::string> text) override { Queue(std::move(text)); }

  void Close(const std::string& reason, bool goingAway) override {
    // Posted even when called on the connection's own thread, so DoClose does not run inside a
    // caller that is still handling this peer. The executor comes from idle_ because stream_ is
    // emptied by the upgrade.
    asio::post(idle_.get_executor(), [self = Self(), reason, goingAway] { self->DoClose(reason, goingAway); });
  }

  const std::string& Remote() const override { return remote_; }
  asio::io_context* Context() const override { return &io_; }

 private:
  std::shared_ptr<Connection> Self() { return std::static_pointer_cast<Connection>(shared_from_this()); }

  // ---- HTTP ----

  void ReadHttp() {
    // A parser reads a single message, so a new one is made here; it is a member because the read
    // refers to it until it completes.
    parser_.emplace();
    parser_->header_limit(kHeaderLimit);
    parser_->body_limit(kBodyLimit);
    http::async_read(*stream_, buffer_, *parser_, [self = Self()](beast::error_code ec, size_t) {
      if (ec) return self->OnHttpError(ec);
      self->OnHttp();
    });
  }

  // A request that cannot be read: an oversized request line or header block gets its status (414, 431),
  // a body over the limit 413, other malformed requests 400; a connection that just ends gets nothing.
  void OnHttpError(beast::error_code ec) {
    if (ec == http::error::end_of_stream || ec == asio::error::eof || ec == asio::error::operation_aborted ||
        ec == beast::error::timeout || ec == asio::error::connection_reset)
      return;
    http::status status = http::status::bad_request;
    if (ec == http::error::header_limit) {
      // The unparsed bytes tell the two cases apart: 9000 bytes of target with no line end give
      // 414, while a short request line followed by 9000 bytes of header lines gives 431.
      auto data = buffer_.cdata();
      std::string_view head(static_cast<const char*>(data.data()), data.size());
      status = head.find("\r\n") == std::string_view::npos ? http::status::uri_too_long
                                                             : http::status::request_header_fields_too_large;
    } else if (ec == http::error::body_limit) {
      status = http::status::payload_too_large;
    }
    // The version is fixed at 11, HTTP/1.1, because a request that failed to parse may not have
    // supplied one.
    Respond(11, status, std::string(http::obsolete_reason(status)) + "\n", false,
            "http " + std::to_string(static_cast<int>(status)) + ": " + ec.message());
  }

  void OnHttp() {
    auto& req = parser_->get();
    if (websocket::is_upgrade(req)) return Upgrade();
    std::string_view target(req.target().data(), req.target().size());
    // Without a '?' find returns npos and substr keeps the whole target, so "/healthz" and
    // "/healthz?x=1" give the same path.
    std::string_view path = target.substr(0, target.find('?'));
    bool read = req.method() == http::verb::get || req.method() == http::verb::head;
    bool head = req.method() == http::verb::head;
    if (read && path == "/healthz") {
      bool stopping = service_.ShuttingDown();
      Respond(req.version(), stopping ? http::status::service_unavailable : http::status::ok,
              stopping ? "shutting down\n" : "ok\n", head);
    } else if (read && path == "/metrics") {
      Respond(req.version(), http::status::ok, metrics_.Text(), head, {}, "text/plain; version=0.0.4");
    } else if (path == "/healthz" || path == "/metrics") {
      // GET and HEAD were taken by the branches above, so what arrives here is a known path with
      // another method.
      Respond(req.version(), http::status::method_not_allowed, "method not allowed\n", head,
              "http 405: " + std::string(req.method_string()) + " " + std::string(path));
    } else {
      // The path is cut to 64 characters to bound what a long target can put into the refusal
      // reason.
      Respond(req.version(), http::status::not_found, "not found\n", head,
              "http 404: " + std::string(req.method_string()) + " " + std::string(path.substr(0, 64)));
    }
  }

  // Answers and closes; a refusal (`refused` set) is logged and counted.
  void Respond(unsigned version, http::status status, std::string body, bool head, const std::string& refused = {},
               const char* contentType = "text/plain") {
    if (!refused.empty()) service_.Refuse(*this, refused);
    // async_write keeps only a reference to the message, so the handler below holds it until the
    // write is done.
    auto res = std::make_shared<http::response<http::string_body>>();
    res->version(version);
    res->result(status);
    res->keep_alive(false);
    res->set(http::field::server, "cubeshot-battle");
    res->set(http::field::content_type, contentType);
    res->body() = std::move(body);
    // Sets Content-Length from the body, so it must come before the body is cleared: a HEAD of
    // /healthz answered "ok\n" reports 3.
    res->prepare_payload();
    if (head) res->body().clear();  // the length of what a GET would get, and no body
    http::async_write(*stream_, *res, [self = Self(), res](beast::error_code, size_t) {
      beast::error_code ignored;
      beast::get_lowest_layer(*self->stream_).socket().shutdown(tcp::socket::shutdown_both, ignored);
    });
  }

  // ---- WebSocket ----

  void Upgrade() {
    // The deadline from Start would otherwise still be running on a TLS stream and cut the session
    // ten seconds after it began.
    beast::get_lowest_layer(*stream_).expires_never();
    ws_.emplace(WebSocketLayer<Stream>::From(std::move(*stream_), io_));
    stream_.reset();
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = std::chrono::seconds(10);
    timeouts.idle_timeout = std::chrono::seconds(30);  // dead peers: pings after 15 s of silence
    timeouts.keep_alive_pings = true;
    ws_->set_option(timeouts);
    ws_->set_option(websocket::stream_base::decorator(
        [](websocket::response_type& res) { res.set(http::field::server, "cubeshot-battle"); }));
    ws_->read_message_max(settings_.maxMessageBytes);
    // Pings count against the request rate like any other frame.
    ws_->control_callback([this](websocket::frame_type kind, beast::string_view) {
      // Admit is called for its accounting and its answer is not used. The callback is stored in
      // ws_, so a shared pointer in it would form a cycle and the connection would never be freed.
      if (kind == websocket::frame_type::ping && !closing_) service_.Admit(*this, std::chrono::steady_clock::now());
    });
    ws_->async_accept(parser_->release(), [self = Self()](beast::error_code ec) {
      if (ec) return;
      // opened_ pairs OnOpen with the OnClosed in Finish; a failed accept calls neither. OnOpen
      // comes first so that the service knows the peer before its first message or expiry check.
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
    // An ordinary close by the client also arrives as an error here; it goes to Finish without
    // being counted as a refusal.
    if (ec) {
      if (ec == websocket::error::message_too_big) {
        service_.Refuse(*this, "message too big: over " + std::to_string(settings_.maxMessageBytes) + " bytes, closed",
                        true);
      } else if (ec == websocket::condition::protocol_violation) {
        // Beast has closed with 1002, or 1007 for a text that is not UTF-8.
        service_.Refuse(*this, "protocol error: " + ec.message() + ", closed", true);
      }
      return Finish();
    }
    // During a close, messages are still read but dropped, because the loop must go on until a
    // read fails and Finish runs.
    if (!closing_ && service_.Admit(*this, std::chrono::steady_clock::now())) {
      if (!ws_->got_text()) {
        service_.Refuse(*this, "bad message: binary frame");
        Queue(std::make_shared<const std::string>(ErrorText(0, kBadMessage, "only text messages are accepted")));
      } else {
        auto data = buffer_.cdata();
        // The view points into buffer_ and is valid only until the consume below.
        service_.Handle(Self(), std::string_view(static_cast<const char*>(data.data()), data.size()), false);
      }
    }
    // Runs for refused messages too: async_read appends to the buffer, so leftover bytes would
    // become the start of the next message.
    buffer_.consume(buffer_.size());
    Read();
  }

  // Runs on the I/O thread only. Texts that come before the upgrade or after a close has begun are
  // dropped silently.
  void Queue(std::shared_ptr<const std::string> text) {
    if (!ws_ || closing_ || finished_) return;
    queuedBytes_ += text->size();
    queue_.push_back(std::move(text));
    // The new text counts, but the one being written does not, since Write has subtracted it. With
    // a limit of 1000, 800 bytes in flight and 600 waiting, another 500 make 1100 and close the
    // connection.
    if (queuedBytes_ > settings_.maxQueuedBytes) {
      service_.Refuse(*this, "slow client: over " + std::to_string(settings_.maxQueuedBytes) + " bytes unsent, closed",
                      true);
      queue_.clear();
      queuedBytes_ = 0;
      return DoClose("too slow", false);
    }
    if (!writing_) Write();
  }

  // Needs a non-empty queue_ and no write in progress, as a WebSocket stream allows one at a time;
  // writing_ keeps that rule.
  void Write() {
    writing_ = true;
    // Moved out of the queue because the buffer given to async_write only points at the string,
    // and Queue may clear queue_ while the write runs.
    inFlight_ = std::move(queue_.front());
    queue_.pop_front();
    queuedBytes_ -= inFlight_->size();
    ws_->text(true);
    ws_->async_write(asio::buffer(*inFlight_), [self = Self()](beast::error_code ec, size_t) {
      self->writing_ = false;
      self->inFlight_.reset();
      // Each completed write starts the next. A failed one ends the chain and leaves Finish to the
      // read loop.
      if (!ec && !self->queue_.empty() && !self->closing_ && !self->finished_) self->Write();
    });
  }

  void DoClose(const std::string& reason, bool goingAway) {
    // Before the upgrade there is no WebSocket to send a close frame on, so the socket is simply
    // closed and pending operations fail.
    if (!ws_) {
      if (stream_) {
        beast::error_code ignored;
        beast::get_lowest_layer(*stream_).socket().close(ignored);
      }
      return;
    }
    if (closing_ || finished_) return;
    // Set before async_close so that no new text or second close can start behind it.
    closing_ = true;
    spdlog::debug("battle: closing {}: {}", remote_, reason);
    websocket::close_reason cr(goingAway ? websocket::close_code::going_away : websocket::close_code::policy_error,
                               reason);
    ws_->async_close(cr, [self = Self()](beast::error_code) {});
  }

  // Polls the service every two seconds, so an expiry is noticed up to about two seconds late. The
  // pending wait also keeps the connection alive until Finish cancels it.
  void ArmIdle() {
    idle_.expires_after(std::chrono::seconds(2));
    idle_.async_wait([self = Self()](beast::error_code ec) {
      // finished_ is checked as well because a wait that had already expired when cancel was
      // called still arrives without an error.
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
  Mailbox& mailbox_;
  std::optional<Stream> stream_;
  std::optional<websocket::stream<typename WebSocketLayer<Stream>::type>> ws_;
  asio::steady_timer idle_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::deque<std::shared_ptr<const std::string>> queue_;
  std::shared_ptr<const std::string> inFlight_;  // kept alive until its write completes
  size_t queuedBytes_ = 0;
  bool writing_ = false;
  // Set only when this side starts the close; one started by the client shows up as a read error.
  bool closing_ = false;
  bool opened_ = false;
  bool finished_ = false;
  // The service, metrics and settings are held by reference and must outlive the connection.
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
  // A client that has already gone leaves no endpoint to read, so its address is logged as "?".
  std::string remote = ec ? "?" : endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
  // Sends small frames at once instead of letting Nagle's algorithm hold them back; a failure here
  // is ignored.
  socket.set_option(tcp::no_delay(true), ec);
  if (tls) {
    using S = beast::ssl_stream<beast::tcp_stream>;
    // The temporary pointer is gone after this statement; from then on the handlers begun by Start
    // own the connection.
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
