// cubeshot-battle-load: load generator for the battle service.
//   cubeshot-battle-load --rooms 1000 --seconds 10 [--server 127.0.0.1:7450] [--server-threads 4]
// Without --server it starts its own cubeshot-battle (the executable built beside this one, or
// --server-binary) on a free loopback port with a fresh game key; with --server the game id and key come
// from CUBESHOT_BATTLE_GAMES (the first entry). Prints frames relayed per second, tick-to-receive
// latency p50/p99/max, errors, and the server's CPU and memory. Exit code 0 when the run had no errors.
#include "apps/cubeshot-battle-load/LoadRun.h"

#include "battle/client/ServiceProbe.h"
#include "battle/protocol/Identity.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <thread>
#include <unistd.h>

namespace {

// Every client needs a socket, and the usual soft limit is too low for thousands of them. A
// process may raise its soft limit up to the hard one without privileges. Being best effort, it
// ignores failure. It runs before the fork, so a server started here inherits the higher limit.
void RaiseDescriptorLimit() {
  rlimit lim{};
  if (getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur < lim.rlim_max) {
    lim.rlim_cur = lim.rlim_max;
    setrlimit(RLIMIT_NOFILE, &lim);
  }
}

// Binding to port 0 makes the kernel pick an unused port, which getsockname then reads back. The
// socket is closed again so that the server can bind the port itself. Returns -1 when either call
// fails.
int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  int port = -1;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

// Resolves this executable through Linux's /proc and goes up two levels: /b/apps/load/tool leads
// to /b/apps/cubeshot-battle/cubeshot-battle. An empty path means that the link could not be read.
std::filesystem::path DefaultServerBinary() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path().parent_path() / "cubeshot-battle" / "cubeshot-battle";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"load generator for the cubeshot battle service"};
  battle::load::LoadOptions options;
  std::string serverBinary;
  int serverThreads = 0;
  app.add_option("--rooms", options.rooms, "rooms of two clients")->check(CLI::Range(1, 100000));
  app.add_option("--seconds", options.seconds, "seconds measured")->check(CLI::Range(1, 3600));
  std::string servers;
  app.add_option("--server", servers, "already running servers: host:port, or several nodes of a cluster A,B,C");
  app.add_option("--server-threads", serverThreads, "threads of the server started here (default: cores)")
      ->check(CLI::Range(0, 1024));
  app.add_option("--server-binary", serverBinary, "cubeshot-battle to start (default: the one built beside this)");
  app.add_option("--client-threads", options.clientThreads, "I/O threads of the clients")->check(CLI::Range(1, 256));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also throws for --help, with code 0. Any real usage error becomes 2, which keeps it
    // apart from 1, the code of a run with errors.
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  RaiseDescriptorLimit();

  // Splits at commas and drops empty parts, so "A,,B" and "A,B," both give A and B. The loop is
  // skipped when the option is absent.
  for (size_t start = 0; !servers.empty() && start <= servers.size();) {
    size_t comma = servers.find(',', start);
    std::string one = servers.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!one.empty()) options.addresses.push_back(one);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Stays -1 when the servers were already running; the cleanup at the end relies on that to stop
  // only a server started here.
  pid_t child = -1;
  if (options.addresses.empty()) {
    std::filesystem::path binary = serverBinary.empty() ? DefaultServerBinary() : std::filesystem::path(serverBinary);
    if (binary.empty() || !std::filesystem::exists(binary)) {
      std::fprintf(stderr, "cubeshot-battle-load: no server binary at %s (give --server-binary or --server)\n",
                   binary.string().c_str());
      return 2;
    }
    // Made anew for each run. The server gets them through its environment and the clients through
    // options, so both sides must use the same pair.
    options.gameId = "lod-" + battle::RandomToken(8);
    options.secretKey = battle::HmacSha256Hex(battle::RandomToken(16), "load").substr(0, 40);
    int port = FreeLoopbackPort();
    options.addresses = {"127.0.0.1:" + std::to_string(port)};
    std::string games = options.gameId + ":" + options.secretKey;
    std::string portText = std::to_string(port), threadsText = std::to_string(serverThreads);
    // Leaves headroom above the load, so the server's limits do not show up as errors: 100 rooms
    // with 200 clients get 300 rooms and 1400 connections.
    std::string rooms = std::to_string(options.rooms * 2 + 100), conns = std::to_string(options.rooms * 4 + 1000);
    // The child allocates memory before execv, which is only sound while the process has a single
    // thread. Keep the fork ahead of RunLoad, which starts the client threads.
    child = fork();
    if (child == 0) {
      setenv("CUBESHOT_BATTLE_GAMES", games.c_str(), 1);
      std::vector<std::string> args = {binary.string(), "--address", "127.0.0.1", "--port", portText,
                                       "--max-rooms", rooms, "--max-connections", conns, "--log-level", "warn"};
      // With 0 the option is left out and the server picks its own default.
      if (serverThreads > 0) {
        args.push_back("--threads");
        args.push_back(threadsText);
      }
      // execv wants an array of char pointers ending in null. The pointers refer to the strings in
      // args, which must not be changed or moved after this.
      std::vector<char*> argvChild;
      for (auto& a : args) argvChild.push_back(a.data());
      argvChild.push_back(nullptr);
      execv(argvChild[0], argvChild.data());
      // Reached only when execv failed. _exit skips the exit handlers and buffered output copied
      // from the parent, and the parent sees a server that never answers.
      _exit(127);
    }
    bool up = false;
    // Up to 100 probes with 50 ms pauses wait about 5 s at the least, and longer when probes run
    // into their 200 ms timeout.
    for (int i = 0; i < 100 && !up; ++i) {
      up = battle::ServiceAnswers(options.addresses[0], std::chrono::milliseconds(200));
      if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!up) {
      std::fprintf(stderr, "cubeshot-battle-load: the server did not come up at %s\n", options.addresses[0].c_str());
      kill(child, SIGTERM);
      // Collects the exit status, so that no zombie process is left behind.
      waitpid(child, nullptr, 0);
      return 1;
    }
  } else {
    const char* games = std::getenv("CUBESHOT_BATTLE_GAMES");
    std::string entry = games ? games : "";
    // Keeps the first entry: "g1:k1,g2:k2" becomes "g1:k1". Without a comma find returns npos, and
    // substr keeps the whole text.
    entry = entry.substr(0, entry.find(','));
    auto colon = entry.find(':');
    if (colon == std::string::npos) {
      std::fprintf(stderr, "cubeshot-battle-load: with --server, set CUBESHOT_BATTLE_GAMES=gameid:secretkey\n");
      return 2;
    }
    // Split at the first colon, so a key may itself contain colons.
    options.gameId = entry.substr(0, colon);
    options.secretKey = entry.substr(colon + 1);
  }

  // Handed to RunLoad as its report callback, so it runs while the clients are still connected.
  auto print = [&](const battle::load::LoadReport& r) {
    std::printf("rooms %d syncing of %d, clients %d, %.1f s, payload %zu bytes\n", r.roomsSyncing, options.rooms,
                r.clients, r.seconds, r.payloadBytes);
    std::printf("frames relayed per second: %.0f (server), %.0f received by clients\n", r.server.framesPerSecond,
                static_cast<double>(r.framesReceived) / r.seconds);
    std::printf("tick-to-receive latency: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", r.latencyP50Ms, r.latencyP99Ms,
                r.latencyMaxMs);
    std::printf("errors: %llu (%s)\n", static_cast<unsigned long long>(r.errors), r.errorDetail.c_str());
    // The text made by fmt::format is a temporary that lives until printf has returned, so its
    // c_str() is valid for the call.
    if (!r.server.known)
      std::printf("server: CPU and memory unknown (no /metrics)\n");
    else
      std::printf("server: %.2f cores, %.0f MiB resident%s\n", r.server.cpuCores, r.server.memoryMiB,
                  r.server.restarted ? fmt::format(" (restarted during the run: the new process over its {:.1f} s)",
                                                   r.server.seconds).c_str()
                                     : "");
    // With a single node these lines would only repeat the totals.
    if (r.nodes.size() > 1) {
      for (const auto& n : r.nodes)
        std::printf("node %s: %.0f frames/s, %.2f cores, %.0f MiB resident\n", n.address.c_str(),
                    n.figures.framesPerSecond, n.figures.cpuCores, n.figures.memoryMiB);
      std::printf("cross-node matches: %d of %d clients followed a redirect; %.1f Redis commands per room\n",
                  r.redirected, r.clients, r.redisOpsPerMatch);
    }
    std::printf("match to room: p50 %.2f ms, p99 %.2f ms on the node reached", r.matchLocalP50Ms, r.matchLocalP99Ms);
    // Without redirects the cross-node percentiles are 0 because there are no samples, so they are
    // left out.
    if (r.redirected > 0) std::printf("; p50 %.2f ms, p99 %.2f ms across nodes", r.matchCrossP50Ms, r.matchCrossP99Ms);
    std::printf("\nload generator: %.2f cores\n", r.loadCpuCores);
    // Stdout is fully buffered when it goes to a pipe or file; flushing brings the figures out
    // before the clients are closed.
    std::fflush(stdout);
  };
  auto r = battle::load::RunLoad(options, print);

  // The server is stopped only after RunLoad has closed its clients, so that they do not lose
  // their connections under it.
  if (child > 0) {
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
  }
  return r.errors == 0 ? 0 : 1;
}
