/*
 * Drives pairs of clients against one or more battle servers and gathers what both sides saw into
 * a LoadReport. RunLoad signs the bots in and matches them in waves, starts each full room, warms
 * up, measures for a fixed time, reports and then closes the clients. The bots' callbacks feed a
 * shared Counters object, whose measuring and stopping flags tell them which phase is on. Server
 * cost comes from /metrics texts sampled around the measured time and compared per node.
 */
#include "battle/client/Client.h"
#include "battle/client/WebSocketLink.h"
#include "battle/protocol/ResultCode.h"

#include "apps/cubeshot-battle-load/LoadRun.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include <sys/resource.h>

namespace battle::load {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Frame latency is this value minus the frame's time field, so both must be microseconds since the
// Unix epoch. It uses the wall clock because a steady clock cannot be compared between machines;
// with a server on another host, any difference between the two clocks goes into the latency.
int64_t WallMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Latency buckets of 10 microseconds up to 2 s; beyond goes to the last one (max is kept apart).
class LatencyHistogram {
 public:
  // Takes no lock, as callbacks may add at the same time. 37 microseconds go to bucket 3, and a
  // negative value, possible when clocks differ, counts as 0. When the exchange fails, it reloads
  // m with the current maximum, so the loop ends once that is at least micros.
  void Add(int64_t micros) {
    if (micros < 0) micros = 0;
    size_t i = std::min<size_t>(static_cast<size_t>(micros / 10), kBuckets - 1);
    buckets_[i].fetch_add(1, std::memory_order_relaxed);
    int64_t m = max_.load(std::memory_order_relaxed);
    while (micros > m && !max_.compare_exchange_weak(m, micros)) {
    }
  }
  // Walks the buckets until more than p of all samples are seen, then returns the upper edge of
  // that bucket. With 200 samples and p = 0.99 the target is 198, so the bucket of the 199th
  // smallest decides; if that is bucket 3, the result is 0.04 ms. With p = 1 the count never
  // exceeds the target and the maximum is returned. No samples give 0.
  double PercentileMs(double p) const {
    uint64_t total = 0;
    for (const auto& b : buckets_) total += b.load();
    if (total == 0) return 0;
    uint64_t target = static_cast<uint64_t>(p * static_cast<double>(total));
    uint64_t seen = 0;
    for (size_t i = 0; i < kBuckets; ++i) {
      seen += buckets_[i].load();
      if (seen > target) return static_cast<double>(i + 1) * 10 / 1000.0;
    }
    return MaxMs();
  }
  double MaxMs() const { return static_cast<double>(max_.load()) / 1000.0; }

 private:
  // 200000 buckets of 10 microseconds make the 2 s range. At 8 bytes each they take 1.6 MB, and
  // RunLoad keeps them on its stack, so mind that before raising the number.
  static constexpr size_t kBuckets = 200000;
  std::array<std::atomic<uint64_t>, kBuckets> buckets_{};
  std::atomic<int64_t> max_{0};
};

// Shared by the callbacks of all bots and by RunLoad. Frames and failed sends count only while
// measuring is set; failed sign-ins and matches count from the start. codesMutex guards sendCodes
// alone, the rest is atomic.
struct Counters {
  std::atomic<uint64_t> frames{0};
  std::atomic<uint64_t> initFailed{0}, matchFailed{0}, sendFailed{0}, outOfOrder{0}, lost{0};
  std::atomic<bool> measuring{false};
  std::atomic<bool> stopping{false};
  std::mutex codesMutex;
  std::map<int, uint64_t> sendCodes;  // failed sends by result code
  LatencyHistogram latency;
};

// One simulated player. firstAddress is the node it was sent to, compared later with the client's
// current address to find redirects. matchMicros stays -1 until a match reply arrives, and
// lastFrame 0 means that no frame has been seen.
struct Bot {
  Client client;
  std::string firstAddress;
  SteadyClock::time_point matchAsked;
  std::atomic<int64_t> matchMicros{-1};
  uint64_t lastFrame = 0;
  // RunLoad takes any value of 2 or more as settled, so a new unfinished state must stay below 2.
  std::atomic<int> state{0};  // 0 new, 1 signed in, 2 in a room, 3 failed
  explicit Bot(std::shared_ptr<ClientThreads> threads) : client(std::move(threads)) {}
};

// CPU seconds this process has used, user and system.
double OwnCpuSeconds() {
  // Covers all threads of this process but not a server it started, since RUSAGE_SELF leaves child
  // processes out.
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto secs = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return secs(u.ru_utime) + secs(u.ru_stime);
}

// Must be the wall clock, because CompareMetrics subtracts a process start time given in seconds
// since the Unix epoch.
double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// GETs /metrics; empty when it does not answer.
std::string FetchMetrics(const std::string& address) {
  namespace beast = boost::beast;
  namespace http = beast::http;
  // The request below is plain HTTP, so a TLS address is answered with an empty text at once, as
  // is one that does not parse.
  ServiceAddress a;
  if (!ServiceAddress::Parse(address, a) || a.tls) return {};
  try {
    boost::asio::io_context io;
    boost::asio::ip::tcp::resolver resolver(io);
    beast::tcp_stream stream(io);
    stream.expires_after(std::chrono::seconds(5));
    stream.connect(resolver.resolve(a.host, a.port));
    http::request<http::empty_body> req{http::verb::get, "/metrics", 11};
    req.set(http::field::host, a.host);
    http::write(stream, req);
    beast::flat_buffer buffer;
    http::response<http::string_body> res;
    http::read(stream, buffer, res);
    return res.body();
  } catch (const std::exception&) {
    // A failed fetch must not end the load run; CompareMetrics treats the empty text as no answer.
    return {};
  }
}

}  // namespace

// Each record holds a power of two from 2 to 2048, a three-character id, a position and four
// rotation numbers, ended by "=". The third coordinate is -92 - z, so it lies between -72 and -47.
// C++ leaves the order in which the format arguments are drawn to the compiler, so the same seed
// may give another text in another build.
std::string BoardPayload(uint32_t seed) {
  std::mt19937 rng(seed);
  static const char* alphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::uniform_int_distribution<int> value(1, 11), ch(0, 35);
  std::uniform_real_distribution<double> x(-9.5, 9.5), y(0.5, 3.0), z(-45, -20), r(-1, 1);
  std::string records;
  for (int i = 0; i < 14; ++i) {
    std::string id{alphabet[ch(rng)], alphabet[ch(rng)], alphabet[ch(rng)]};
    records += fmt::format("{}#{}#{:.2f}^{:.2f}^{:.2f}#{:.2f}^{:.2f}^{:.2f}^{:.2f}=", 1 << value(rng), id, x(rng), y(rng),
                           -92 - z(rng), r(rng), r(rng), r(rng), r(rng));
  }
  return fmt::format("{},0,0|14|{}", 1234, records);
}

LoadReport RunLoad(const LoadOptions& o, const std::function<void(const LoadReport&)>& report) {
  auto threads = std::make_shared<ClientThreads>(o.clientThreads);
  Counters counters;
  const int clients = o.rooms * 2;
  std::vector<std::unique_ptr<Bot>> bots;
  bots.reserve(clients);
  const std::string payload = BoardPayload(7);

  for (int i = 0; i < clients; ++i) {
    auto bot = std::make_unique<Bot>(threads);
    Bot* b = bot.get();
    // Registered before Init, so that it is in place when the first frame comes. The captured
    // references stay valid because all bots are destroyed before RunLoad returns.
    b->client.OnFrame([b, &counters, &payload](const Frame& f) {
      if (counters.stopping.load(std::memory_order_relaxed)) return;
      if (!counters.measuring.load(std::memory_order_relaxed)) {
        // Remembering the id during warm-up gives the first measured frame a predecessor to be
        // checked against.
        b->lastFrame = f.id;
      } else {
        counters.latency.Add(WallMicros() - f.time);
        counters.frames.fetch_add(1, std::memory_order_relaxed);
        // A gap counts once, however long it is: after 41, frame 45 adds one and the check goes on
        // from 45.
        if (b->lastFrame != 0 && f.id != b->lastFrame + 1) counters.outOfOrder.fetch_add(1);
        b->lastFrame = f.id;
      }
      // Frames are answered during warm-up too, so the server already carries the full traffic
      // when measuring begins.
      b->client.SendFrame(payload, [&counters](int code) {
        if (code == kOk || !counters.measuring.load()) return;
        counters.sendFailed.fetch_add(1);
        std::lock_guard lock(counters.codesMutex);
        ++counters.sendCodes[code];
      });
    });
    bots.push_back(std::move(bot));
  }

  auto redisCommands = [&o] {
    double total = 0;
    // MetricValue gives -1 when a node does not answer; the max keeps that from lowering the sum.
    for (const auto& a : o.addresses) total += std::max(0.0, MetricValue(FetchMetrics(a), "cubeshot_battle_redis_commands_total"));
    return total;
  };
  // Sampled before the first login, so the difference taken later covers sign-in, matching and
  // room starts.
  const double redis0 = redisCommands();
  // Sign in and match in waves, so the server meets a steady stream of logins rather than one burst.
  std::fprintf(stderr, "load: signing in and matching %d clients\n", clients);
  const int wave = 500;
  for (int start = 0; start < clients; start += wave) {
    int end = std::min(clients, start + wave);
    for (int i = start; i < end; ++i) {
      Bot* b = bots[i].get();
      ClientConfig c;
      c.gameId = o.gameId;
      c.openId = std::to_string(1000000 + i);
      c.secretKey = o.secretKey;
      // Clients go round the nodes in turn: with three nodes client 4 starts on node 1.
      // Neighbouring clients thus begin on different nodes, which lets matches cross nodes.
      c.address = o.addresses[static_cast<size_t>(i) % o.addresses.size()];
      b->firstAddress = c.address;
      b->client.Init(c, [b, &counters](int code) {
        if (code != kOk) {
          counters.initFailed.fetch_add(1);
          b->state = 3;
          return;
        }
        b->matchAsked = SteadyClock::now();
        // Matching is asked for inside the sign-in reply, so it never runs ahead of a successful
        // login.
        b->client.MatchRoom({"Battle", 2, {"bot", 1, "t"}}, [b, &counters](int mcode, const RoomInfo&) {
          // Stored before state becomes 2, so that whoever sees state 2 also finds the time.
          b->matchMicros = std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - b->matchAsked).count();
          if (mcode != kOk) {
            counters.matchFailed.fetch_add(1);
            b->state = 3;
            return;
          }
          b->state = 2;
        });
      });
    }
    // Each wave gets its own 30 s. Clients still unsettled then are left behind and the next wave
    // starts, so one stuck client cannot hang the run.
    auto deadline = SteadyClock::now() + std::chrono::seconds(30);
    while (SteadyClock::now() < deadline) {
      bool settled = true;
      for (int i = start; i < end && settled; ++i) settled = bots[i]->state >= 2;
      if (settled) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // Start every full room once (the second player of a room sees it full in its own match reply).
  std::set<std::string> started;
  for (auto& b : bots) {
    if (b->state != 2) continue;
    RoomInfo room = b->client.Room();
    // The insert succeeds only for the first player found in a room, so started also counts the
    // rooms. The address is part of the key to keep equal room ids on two nodes apart.
    if (room.players.size() == 2 && started.insert(b->client.Address() + "/" + room.roomId).second)
      b->client.StartFrameSync(nullptr);
  }
  int syncing = static_cast<int>(started.size());
  const double redisOps = redisCommands() - redis0;
  std::fprintf(stderr, "load: %d rooms syncing; warming up\n", syncing);
  // Lets the frame streams get going and the bots record a last frame id before anything is
  // counted.
  std::this_thread::sleep_for(std::chrono::seconds(2));

  std::vector<std::string> before;
  for (const auto& a : o.addresses) before.push_back(FetchMetrics(a));
  auto t0 = SteadyClock::now();
  double cpu0 = OwnCpuSeconds();
  counters.measuring = true;
  std::this_thread::sleep_for(std::chrono::seconds(o.seconds));
  counters.measuring = false;
  // Rates are divided by the time really passed, since sleep_for may take longer than asked.
  double elapsed = std::chrono::duration<double>(SteadyClock::now() - t0).count();
  double ownCpu = OwnCpuSeconds() - cpu0;
  std::vector<std::string> after;
  for (const auto& a : o.addresses) after.push_back(FetchMetrics(a));

  for (auto& b : bots)
    if (b->state == 2 && !b->client.Connected()) counters.lost.fetch_add(1);

  LoadReport r;
  r.roomsSyncing = syncing;
  r.clients = clients;
  r.seconds = elapsed;
  r.payloadBytes = payload.size();
  r.framesReceived = counters.frames.load();
  r.latencyP50Ms = counters.latency.PercentileMs(0.50);
  r.latencyP99Ms = counters.latency.PercentileMs(0.99);
  r.latencyMaxMs = counters.latency.MaxMs();
  // A room that did not start adds 2, one per client, on top of the failure that caused it: one
  // failed sign-in that leaves 99 of 100 rooms syncing gives 1 + 2 = 3.
  r.errors = counters.initFailed + counters.matchFailed + counters.sendFailed + counters.outOfOrder + counters.lost +
             static_cast<uint64_t>(2 * (o.rooms - syncing));
  std::string codes;
  for (const auto& [code, n] : counters.sendCodes) codes += fmt::format(" {} x{}", ResultName(code), n);
  r.errorDetail = fmt::format("init {}, match {}, send {}{}, out of order {}, lost {}, rooms not started {}",
                              counters.initFailed.load(), counters.matchFailed.load(), counters.sendFailed.load(),
                              codes.empty() ? "" : " [" + codes.substr(1) + "]", counters.outOfOrder.load(),
                              counters.lost.load(), o.rooms - syncing);
  // Per node, and the sum of all nodes.
  for (size_t k = 0; k < o.addresses.size(); ++k) {
    // before and after were filled in the order of o.addresses, so index k means the same node in
    // all three.
    ServerFigures f = CompareMetrics(before[k], after[k], elapsed, WallSeconds());
    r.nodes.push_back({o.addresses[k], f});
    r.server.known = r.server.known || f.known;
    r.server.restarted = r.server.restarted || f.restarted;
    // Rates and memory add up over the nodes, but they ran side by side, so the window is the
    // longest one and not a sum.
    r.server.seconds = std::max(r.server.seconds, f.seconds);
    r.server.framesPerSecond += f.framesPerSecond;
    r.server.cpuCores += f.cpuCores;
    r.server.memoryMiB += f.memoryMiB;
  }
  // Matching: how long a match took, by whether the client stayed on its node or was redirected.
  std::vector<int64_t> local, cross;
  for (auto& b : bots) {
    if (b->state != 2 || b->matchMicros < 0) continue;
    (b->client.Address() == b->firstAddress ? local : cross).push_back(b->matchMicros);
  }
  // Takes the vector by value because it sorts it. Four values with p = 0.5 give index 2, the
  // third smallest; the min keeps p = 1 inside the vector.
  auto percentile = [](std::vector<int64_t> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return static_cast<double>(v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))]) / 1000.0;
  };
  r.redirected = static_cast<int>(cross.size());
  r.matchLocalP50Ms = percentile(local, 0.5);
  r.matchLocalP99Ms = percentile(local, 0.99);
  r.matchCrossP50Ms = percentile(cross, 0.5);
  r.matchCrossP99Ms = percentile(cross, 0.99);
  r.redisOpsPerMatch = syncing > 0 ? redisOps / syncing : 0;
  r.loadCpuCores = ownCpu / elapsed;
  // Called ahead of the slow closing, so the figures are out even while clients are still shutting
  // down.
  if (report) report(r);
  // Closing waits for each client's thread; close them side by side, and stop answering frames first.
  std::fprintf(stderr, "load: closing clients\n");
  counters.stopping = true;
  std::vector<std::thread> closers;
  const size_t slices = 16;
  for (size_t k = 0; k < slices; ++k)
    closers.emplace_back([&bots, k, slices] {
      // Closer k takes bots k, k + 16, k + 32 and so on, so no two threads touch the same element.
      for (size_t i = k; i < bots.size(); i += slices) bots[i].reset();
    });
  for (auto& t : closers) t.join();
  return r;
}

}  // namespace battle::load
