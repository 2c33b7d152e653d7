// The page's links: the browser's WebSocket, through emscripten's websocket API. The browser does the
// resolving, the TLS of wss addresses (checking the certificate itself, whatever verifyTls says) and the
// WebSocket handshake; its events come in JavaScript, outside the client's strand, and are posted onto it.
// Like the desktop's link, a link gives up when nothing has come for 30 s (the client pings every 10 s)
// and refuses messages over kMaxIncoming.
#include "battle/client/WebSocketLink.h"

#include "battle/client/LinkState.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <emscripten.h>
#include <emscripten/websocket.h>
#include <spdlog/spdlog.h>

#include <string_view>

namespace battle {

namespace asio = boost::asio;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kIdleTimeout = std::chrono::seconds(30);
constexpr auto kIdleCheck = std::chrono::seconds(1);

// clang-format off
EM_JS(int, PageIsSecure, (), { return typeof location != 'undefined' && location.protocol == 'https:' ? 1 : 0; });
// clang-format on

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
         c == ':' || c == '_';
}

// The URL the browser is given, or empty when the address holds what a URL cannot (the browser would throw).
std::string UrlOf(const ServiceAddress& a) {
  for (char c : a.host)
    if (!IsHostChar(c)) return {};
  if (a.path.empty() || a.path.front() != '/') return {};
  for (char c : a.path)
    if (c <= ' ' || c >= 127 || c == '#') return {};
  const bool v6 = a.host.find(':') != std::string::npos;
  return std::string(a.tls ? "wss://" : "ws://") + (v6 ? "[" + a.host + "]" : a.host) + ":" + a.port + a.path;
}

boost::system::error_code Error(boost::system::errc::errc_t e) { return boost::system::errc::make_error_code(e); }

class BrowserLink final : public WebSocketLink, private LinkState, public std::enable_shared_from_this<BrowserLink> {
 public:
  explicit BrowserLink(const asio::any_io_executor& strand) : strand_(strand), timer_(strand) {}
  ~BrowserLink() override { Drop(); }

  void Connect(const ServiceAddress& address, std::chrono::milliseconds timeout, ConnectHandler done) override {
    done_ = std::move(done);
    const std::string url = UrlOf(address);
    if (url.empty()) return FailSoon(Error(boost::system::errc::invalid_argument), "not an address a page can open");
    if (!address.tls && PageIsSecure())
      return FailSoon(Error(boost::system::errc::permission_denied), "a page over https reaches only wss:// addresses");
    EmscriptenWebSocketCreateAttributes attributes;
    emscripten_websocket_init_create_attributes(&attributes);
    attributes.url = url.c_str();
    const EMSCRIPTEN_WEBSOCKET_T socket = emscripten_websocket_new(&attributes);
    if (socket <= 0) return FailSoon(Error(boost::system::errc::not_supported), "the browser has no WebSocket");
    socket_ = socket;
    emscripten_websocket_set_onopen_callback(socket_, this, &OnOpen);
    emscripten_websocket_set_onerror_callback(socket_, this, &OnError);
    emscripten_websocket_set_onclose_callback(socket_, this, &OnClose);
    emscripten_websocket_set_onmessage_callback(socket_, this, &OnMessage);
    timer_.expires_after(timeout);
    timer_.async_wait([self = shared_from_this()](boost::system::error_code ec) {
      if (ec || !self->done_) return;
      self->Drop();
      self->Finish(Error(boost::system::errc::timed_out));
    });
  }

  void Run(MessageHandler onMessage, CloseHandler onClosed) override {
    onMessage_ = std::move(onMessage);
    onClosed_ = std::move(onClosed);
    lastHeard_ = Clock::now();
    WatchIdle();
  }

  void Write(std::shared_ptr<const std::string> text) override {
    if (closed_ || !socket_) return;
    if (!open_) {
      queue_.push_back(std::move(text));
      return;
    }
    Send(*text);
  }

  void Close() override {
    if (!MarkClosed()) return;
    timer_.cancel();
    Drop();
  }

 private:
  // ---- the browser's events: JavaScript calls these, outside the strand; they post onto it ----

  static EM_BOOL OnOpen(int, const EmscriptenWebSocketOpenEvent*, void* user) {
    auto* link = static_cast<BrowserLink*>(user);
    link->lastHeard_ = Clock::now();
    asio::post(link->strand_, [self = link->shared_from_this()] { self->Opened(); });
    return EM_TRUE;
  }

  static EM_BOOL OnError(int, const EmscriptenWebSocketErrorEvent*, void*) {
    // The browser says no more than that; the close event follows with its code.
    return EM_TRUE;
  }

  static EM_BOOL OnClose(int, const EmscriptenWebSocketCloseEvent* e, void* user) {
    auto* link = static_cast<BrowserLink*>(user);
    const bool clean = e->wasClean && e->code == 1000;
    spdlog::debug("battle link: closed, code {} {}", e->code, e->reason);
    asio::post(link->strand_, [self = link->shared_from_this(), clean] {
      self->Closed(clean ? boost::system::error_code(asio::error::eof)
                         : Error(boost::system::errc::connection_reset));
    });
    return EM_TRUE;
  }

  static EM_BOOL OnMessage(int, const EmscriptenWebSocketMessageEvent* e, void* user) {
    auto* link = static_cast<BrowserLink*>(user);
    link->lastHeard_ = Clock::now();
    // A text arrives with its terminating zero counted.
    size_t size = e->numBytes;
    if (e->isText && size > 0) --size;
    if (size > kMaxIncoming) {
      asio::post(link->strand_, [self = link->shared_from_this()] {
        self->Drop();
        self->Closed(Error(boost::system::errc::message_size));
      });
      return EM_TRUE;
    }
    asio::post(link->strand_, [self = link->shared_from_this(),
                               text = std::string(reinterpret_cast<const char*>(e->data), size)]() mutable {
      if (self->onMessage_) self->onMessage_(std::move(text));
    });
    return EM_TRUE;
  }

  // ---- on the strand ----

  void Opened() {
    if (closed_ || !socket_) return;
    open_ = true;
    timer_.cancel();
    for (const auto& text : queue_) Send(*text);
    queue_.clear();
    Finish({});
  }

  void Closed(boost::system::error_code ec) {
    open_ = false;
    Drop();
    if (done_) return Finish(ec.value() == asio::error::eof ? Error(boost::system::errc::connection_refused) : ec);
    closed_ = true;
    onMessage_ = nullptr;
    timer_.cancel();
    auto closed = std::move(onClosed_);
    if (closed) closed(ec);
  }

  void WatchIdle() {
    timer_.expires_after(kIdleCheck);
    timer_.async_wait([self = shared_from_this()](boost::system::error_code ec) {
      if (ec || self->closed_) return;
      if (Clock::now() - self->lastHeard_ < kIdleTimeout) return self->WatchIdle();
      spdlog::debug("battle link: nothing heard for {} s", kIdleTimeout.count());
      self->Drop();
      self->Closed(Error(boost::system::errc::timed_out));
    });
  }

  void Send(const std::string& text) {
    // The browser's send takes a zero-terminated text: the protocol's messages are JSON, where a zero is
    // written as \u0000.
    if (text.find('\0') != std::string::npos) {
      spdlog::warn("battle link: a message with a zero byte is not sent");
      return;
    }
    // Closed by the other end, whose event is still on its way to the strand: the text would be lost anyway,
    // and the browser would complain of it.
    unsigned short state = 0;
    if (emscripten_websocket_get_ready_state(socket_, &state) != EMSCRIPTEN_RESULT_SUCCESS || state != 1) return;
    emscripten_websocket_send_utf8_text(socket_, text.c_str());
  }

  void Finish(boost::system::error_code ec) {
    auto done = std::move(done_);
    if (done) done(ec);
  }

  // A failure found before anything was opened, told as the browser's would be: after Connect returns.
  void FailSoon(boost::system::error_code ec, const char* why) {
    spdlog::warn("battle link: {}", why);
    asio::post(strand_, [self = shared_from_this(), ec] { self->Finish(ec); });
  }

  // Forgets the browser's socket: no more of its events reach this link.
  void Drop() {
    if (!socket_) return;
    emscripten_websocket_close(socket_, 1000, nullptr);
    emscripten_websocket_delete(socket_);
    socket_ = 0;
  }

  asio::any_io_executor strand_;
  asio::steady_timer timer_;  // the connect time-out, then the idle watch
  EMSCRIPTEN_WEBSOCKET_T socket_ = 0;
  Clock::time_point lastHeard_ = Clock::now();
  bool open_ = false;
};

class BrowserLinks final : public LinkFactory {
 public:
  std::shared_ptr<WebSocketLink> Make(const asio::any_io_executor& strand, const ServiceAddress&, bool) override {
    return std::make_shared<BrowserLink>(strand);
  }
};

}  // namespace

std::shared_ptr<LinkFactory> LinkFactory::Default() { return std::make_shared<BrowserLinks>(); }

}  // namespace battle
