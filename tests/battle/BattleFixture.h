// Helpers of the battle tests: a real server on loopback, client configurations signed with a fresh game
// key, a raw WebSocket for sending exactly the bytes a test wants, a TCP relay that can cut or stall the
// line between a client and the server, and a capture of the log.
#pragma once

#include "battle/client/Client.h"
#include "battle/protocol/Identity.h"
#include "battle/server/Server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <array>
#include <atomic>
#include <future>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace battle::test {

using namespace std::chrono_literals;

inline GameKey NewGameKey() {
  return GameKey{"tst-" + RandomToken(8), [] {
                   std::string hex = HmacSha256Hex(RandomToken(16), "key");
                   return hex.substr(0, 40);
                 }()};
}

// Polls `done` until it holds or `timeout` passes.
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5000ms) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return done();
}

struct TestServer {
  GameKey key = NewGameKey();
  std::unique_ptr<Server> server;

  explicit TestServer(const std::function<void(ServerSettings&)>& tweak = nullptr) {
    ServerSettings s;
    s.address = "127.0.0.1";
    s.port = 0;
    s.threads = 2;
    s.games = {key};
    if (tweak) tweak(s);
    server = std::make_unique<Server>(std::move(s));
    server->Start();
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(server->Port()); }
  // Stops the server and starts a new one on the same port and key, with no rooms: a restart.
  void Restart() {
    ServerSettings s = server->Settings();
    s.port = server->Port();
    server.reset();
    server = std::make_unique<Server>(std::move(s));
    server->Start();
  }
  ClientConfig Config(const std::string& openId, const std::string& address = "") const {
    ClientConfig c;
    c.gameId = key.gameId;
    c.openId = openId;
    c.secretKey = key.secretKey;
    c.address = address.empty() ? Address() : address;
    return c;
  }
};

// Calls an asynchronous client operation and waits for its code.
template <class F>
int Await(F&& start, std::chrono::milliseconds timeout = 5000ms) {
  auto code = std::make_shared<std::atomic<int>>(-1);
  start([code](int c) { *code = c; });
  WaitFor([&] { return *code != -1; }, timeout);
  return *code;
}

// A raw WebSocket, driven synchronously with time-outs.
class RawSocket {
 public:
  explicit RawSocket(uint16_t port) : ws_(io_) {
    boost::asio::ip::tcp::endpoint ep(boost::asio::ip::make_address("127.0.0.1"), port);
    boost::beast::get_lowest_layer(ws_).connect(ep);
    ws_.handshake("127.0.0.1", "/");
  }
  void Send(const std::string& text) {
    ws_.text(true);
    ws_.write(boost::asio::buffer(text));
  }
  // False once the server has ended the connection.
  bool SendBinary(const std::string& bytes) {
    ws_.binary(true);
    boost::beast::error_code ec;
    ws_.write(boost::asio::buffer(bytes), ec);
    return !ec;
  }
  bool Ping() {
    boost::beast::error_code ec;
    ws_.ping({}, ec);
    return !ec;
  }
  // The next message, or nullopt after `timeout` or when the connection ends (closed() then says so).
  std::optional<std::string> Read(std::chrono::milliseconds timeout = 3000ms) {
    if (closed_) return std::nullopt;
    boost::beast::flat_buffer buffer;
    std::optional<std::string> out;
    bool done = false;
    io_.restart();
    ws_.async_read(buffer, [&](boost::beast::error_code ec, size_t) {
      done = true;
      if (ec) {
        closed_ = true;
        closeCode_ = ws_.reason().code;
        return;
      }
      out = boost::beast::buffers_to_string(buffer.data());
    });
    io_.run_for(timeout);
    if (!done) {
      boost::beast::get_lowest_layer(ws_).cancel();
      io_.restart();
      io_.run_for(1s);
      closed_ = true;  // a cancelled read leaves the stream unusable
    }
    return out;
  }
  // Reads until a message containing `needle` arrives (skipping others).
  std::optional<std::string> ReadContaining(const std::string& needle, std::chrono::milliseconds timeout = 3000ms) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      auto m = Read(std::max(left, 1ms));
      if (!m) return std::nullopt;
      if (m->find(needle) != std::string::npos) return m;
    }
    return std::nullopt;
  }
  bool Closed() const { return closed_; }
  uint16_t CloseCode() const { return closeCode_; }

 private:
  boost::asio::io_context io_;
  boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
  bool closed_ = false;
  uint16_t closeCode_ = 0;
};

// A TCP relay on loopback between clients and the server. Cut() drops every line open now (both ends see
// a reset); Stall(true) keeps lines open but passes no bytes, as a dead route would.
class Relay {
 public:
  explicit Relay(uint16_t target) : target_(target), acceptor_(io_, {boost::asio::ip::make_address("127.0.0.1"), 0}) {
    Accept();
    thread_ = std::thread([this] { io_.run(); });
  }
  ~Relay() {
    boost::asio::post(io_, [this] {
      acceptor_.close();
      CloseAll();
    });
    io_.stop();
    thread_.join();
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()); }
  void Cut() {
    std::promise<void> done;
    boost::asio::post(io_, [&] {
      CloseAll();
      done.set_value();
    });
    done.get_future().wait();
  }
  void Stall(bool on) { stalled_ = on; }
  void Refuse(bool on) { refuse_ = on; }

 private:
  struct Line {
    boost::asio::ip::tcp::socket a, b;
    std::array<char, 65536> bufA{}, bufB{};
    explicit Line(boost::asio::io_context& io) : a(io), b(io) {}
  };
  void Accept() {
    acceptor_.async_accept([this](boost::system::error_code ec, boost::asio::ip::tcp::socket s) {
      if (ec) return;
      if (refuse_) {
        s.close();
        return Accept();
      }
      auto line = std::make_shared<Line>(io_);
      line->a = std::move(s);
      line->b.connect({boost::asio::ip::make_address("127.0.0.1"), target_}, ec);
      if (!ec) {
        line->a.set_option(boost::asio::ip::tcp::no_delay(true));
        line->b.set_option(boost::asio::ip::tcp::no_delay(true));
        lines_.push_back(line);
        Pump(line, line->a, line->b, line->bufA);
        Pump(line, line->b, line->a, line->bufB);
      }
      Accept();
    });
  }
  void Pump(std::shared_ptr<Line> line, boost::asio::ip::tcp::socket& from, boost::asio::ip::tcp::socket& to,
            std::array<char, 65536>& buf) {
    from.async_read_some(boost::asio::buffer(buf), [this, line, &from, &to, &buf](boost::system::error_code ec, size_t n) {
      if (ec) return Drop(line);
      if (stalled_) return Pump(line, from, to, buf);  // swallow
      boost::asio::async_write(to, boost::asio::buffer(buf.data(), n),
                               [this, line, &from, &to, &buf](boost::system::error_code ec2, size_t) {
                                 if (ec2) return Drop(line);
                                 Pump(line, from, to, buf);
                               });
    });
  }
  void Drop(const std::shared_ptr<Line>& line) {
    boost::system::error_code ignored;
    line->a.close(ignored);
    line->b.close(ignored);
    lines_.remove(line);
  }
  void CloseAll() {
    auto lines = lines_;
    for (auto& l : lines) {
      boost::system::error_code ignored;
      // A reset rather than an orderly close, as when a route goes away.
      l->a.set_option(boost::asio::socket_base::linger(true, 0), ignored);
      l->b.set_option(boost::asio::socket_base::linger(true, 0), ignored);
      Drop(l);
    }
  }

  uint16_t target_;
  boost::asio::io_context io_;
  boost::asio::ip::tcp::acceptor acceptor_;
  std::list<std::shared_ptr<Line>> lines_;
  std::atomic<bool> stalled_{false};
  std::atomic<bool> refuse_{false};
  std::thread thread_;
};

// One HTTP exchange on a fresh connection: sends `request` as it stands and returns what comes back until
// the server closes (empty when it resets or says nothing).
inline std::string HttpExchange(uint16_t port, const std::string& request) {
  boost::asio::io_context io;
  boost::asio::ip::tcp::socket socket(io);
  socket.connect({boost::asio::ip::make_address("127.0.0.1"), port});
  boost::system::error_code ec;
  boost::asio::write(socket, boost::asio::buffer(request), ec);
  std::string reply;
  std::array<char, 4096> buf{};
  for (;;) {
    size_t n = socket.read_some(boost::asio::buffer(buf), ec);
    reply.append(buf.data(), n);
    if (ec) break;
  }
  return reply;
}

// Captures what is logged while it lives.
class LogCapture {
 public:
  LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(1000)), old_(spdlog::default_logger()) {
    auto logger = std::make_shared<spdlog::logger>("capture", sink_);
    logger->set_level(spdlog::level::info);
    spdlog::set_default_logger(logger);
  }
  ~LogCapture() { spdlog::set_default_logger(old_); }
  void Dump() const {
    for (const auto& line : sink_->last_formatted()) fprintf(stderr, "LOG %s", line.c_str());
  }
  bool Contains(const std::string& text) const {
    for (const auto& line : sink_->last_formatted())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
  std::shared_ptr<spdlog::logger> old_;
};

}  // namespace battle::test
