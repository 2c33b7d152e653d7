// Fuzzes the battle server's message handling: each input is a run of messages (split at NUL bytes) that
// one or two connections send to the service, the first connection already logged in with a valid
// signature so the operations behind the login are reached too. The service must answer or refuse every
// message without crashing, leaking or breaking its own invariants.
#include "battle/protocol/Identity.h"
#include "battle/protocol/Messages.h"
#include "battle/server/Metrics.h"
#include "battle/server/Peer.h"
#include "battle/server/Service.h"
#include "battle/server/ServerSettings.h"

#include <boost/asio/io_context.hpp>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

class FuzzPeer : public battle::Peer {
 public:
  void Send(std::shared_ptr<const std::string> text) override { sent += text->size(); }
  void Close(const std::string&, bool) override { closed = true; }
  const std::string& Remote() const override { return remote_; }
  size_t sent = 0;
  bool closed = false;

 private:
  std::string remote_ = "fuzz";
};

const battle::GameKey kGame{"fuz-12345678", "0123456789abcdef0123456789abcdef01234567"};

battle::ServerSettings Settings() {
  battle::ServerSettings s;
  s.games = {kGame};
  s.requestsPerSecond = 100000;  // let the fuzzer reach the handlers, not only the limiter
  s.graceSeconds = 1;
  return s;
}

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const battle::ServerSettings settings = Settings();
  boost::asio::io_context io;
  battle::Metrics metrics;
  battle::Service service(settings, io, metrics);

  auto first = std::make_shared<FuzzPeer>();
  auto second = std::make_shared<FuzzPeer>();
  service.OnOpen(first);
  service.OnOpen(second);
  battle::Identity id = battle::Identity::Make(kGame.gameId, "1000001", kGame.secretKey, Now());
  service.Handle(first, battle::RequestText(1, "login",
                                            {{"gameId", id.gameId}, {"openId", id.openId}, {"time", id.time},
                                             {"nonce", id.nonce}, {"sign", id.sign}}));
  if (!first->seat) std::abort();  // the valid login must succeed

  // The first byte picks, per message, which connection sends it; the rest is messages split at NUL.
  std::string_view input(reinterpret_cast<const char*>(data), size);
  uint8_t route = input.empty() ? 0 : static_cast<uint8_t>(input[0]);
  if (!input.empty()) input.remove_prefix(1);
  int n = 0;
  while (!input.empty() && n < 64) {
    size_t cut = input.find('\0');
    std::string_view message = input.substr(0, cut);
    auto& peer = ((route >> (n % 8)) & 1) ? second : first;
    service.Handle(peer, message);
    io.poll();
    ++n;
    if (cut == std::string_view::npos) break;
    input.remove_prefix(cut + 1);
  }
  service.OnClosed(second);
  service.OnClosed(first);
  io.poll();
  service.Shutdown();
  io.poll();
  return 0;
}
