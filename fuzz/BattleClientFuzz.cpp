// Fuzzes the client library's reading of what the service sends: each input is a run of messages (split at
// NUL bytes) that a signed-in client receives, after it has asked for a room, a ready status and frame
// synchronisation, so replies to real requests and frames for a real room are reached too. The client must
// read or drop every message without crashing, and must still hand over frames once each, in id order.
#include "battle/client/Client.h"
#include "battle/client/WebSocketLink.h"

#include <boost/asio/post.hpp>
#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace {

namespace asio = boost::asio;

// A link that connects at once, answers the login and hands over whatever the fuzzer feeds it.
class FeedLink final : public battle::WebSocketLink, public std::enable_shared_from_this<FeedLink> {
 public:
  explicit FeedLink(asio::any_io_executor strand) : strand_(std::move(strand)) {}

  void Connect(const battle::ServiceAddress&, std::chrono::milliseconds, ConnectHandler done) override {
    asio::post(strand_, [done = std::move(done)] { done({}); });
  }
  void Run(MessageHandler onMessage, CloseHandler onClosed) override {
    onMessage_ = std::move(onMessage);
    onClosed_ = std::move(onClosed);
  }
  void Write(std::shared_ptr<const std::string> text) override {
    if (text->find(R"("op":"login")") == std::string::npos) return;
    asio::post(strand_, [self = shared_from_this()] {
      self->Deliver(R"({"reply":1,"code":0,"playerId":"1000001","resume":"t0k3n","resumed":false,"serverTime":1})");
    });
  }
  void Close() override {
    onMessage_ = nullptr;
    onClosed_ = nullptr;
  }
  // On the strand.
  void Deliver(std::string text) {
    if (onMessage_) onMessage_(std::move(text));
  }
  const asio::any_io_executor& Strand() const { return strand_; }

 private:
  asio::any_io_executor strand_;
  MessageHandler onMessage_;
  CloseHandler onClosed_;
};

class FeedLinks final : public battle::LinkFactory {
 public:
  std::shared_ptr<battle::WebSocketLink> Make(const asio::any_io_executor& strand, const battle::ServiceAddress&,
                                              bool) override {
    last = std::make_shared<FeedLink>(strand);
    return last;
  }
  std::shared_ptr<FeedLink> last;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A thread per input: it ends with the input, and with it the crypto library's per-thread state (a
  // thread kept for the whole run would show that state as leaked at exit).
  auto threads = std::make_shared<battle::ClientThreads>(1);
  auto links = std::make_shared<FeedLinks>();
  uint64_t lastFrame = 0;
  {
    battle::Client client(threads, links);
    client.OnFrame([&lastFrame](const battle::Frame& f) {
      if (f.id <= lastFrame) std::abort();  // a frame twice, or out of order
      lastFrame = f.id;
    });
    std::atomic<bool> ready{false};
    client.Init({"fuz-12345678", "1000001", "0123456789abcdef0123456789abcdef01234567", "127.0.0.1:9"},
                [&ready](int) { ready = true; });
    for (int i = 0; i < 2000 && !ready; ++i) std::this_thread::sleep_for(std::chrono::microseconds(50));
    if (!ready) std::abort();
    // Requests 2..5 wait for their replies, which the input may or may not give.
    client.MatchRoom({"Battle", 2, {"a", 0, "t"}}, nullptr);
    client.ChangeCustomPlayerStatus(1, nullptr);
    client.StartFrameSync(nullptr);
    client.SendFrame("10,0,0|0|", nullptr);

    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto link = links->last;
    for (int n = 0; !input.empty() && n < 64; ++n) {
      size_t cut = input.find('\0');
      std::promise<void> done;
      asio::post(link->Strand(), [&link, &done, message = std::string(input.substr(0, cut))]() mutable {
        link->Deliver(std::move(message));
        done.set_value();
      });
      done.get_future().wait();
      if (cut == std::string_view::npos) break;
      input.remove_prefix(cut + 1);
    }
    (void)client.Room();
  }
  return 0;
}
