// cubeshot-battle: the online battle service as a standalone server.
//   cubeshot-battle --config battle.json [--port 7450] [--threads 8] ...
// Game ids and secret keys come from the settings file (a key inline, from a file or from a named
// environment variable) or from CUBESHOT_BATTLE_GAMES="gameid:key,...". SIGTERM or SIGINT stops it
// cleanly. Exit codes: 0 stopped cleanly, 2 bad flags or settings, 1 could not start.
#include "battle/server/Server.h"
#include "battle/server/ServerSettings.h"
#include "engine/log/Log.h"

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Thousands of connections need more descriptors than a login shell allows by default.
void RaiseDescriptorLimit() {
  rlimit lim{};
  // Lifts the soft limit to the hard one, which needs no extra privilege. A failure of either call
  // is ignored, so the server then starts with the limit it inherited.
  if (getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur < lim.rlim_max) {
    lim.rlim_cur = lim.rlim_max;
    setrlimit(RLIMIT_NOFILE, &lim);
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"cubeshot battle service: rooms, matchmaking and frame synchronisation over WebSocket"};
  std::string config, address, logLevel = "info", cert, key, redis, publicAddress, nodeId;
  int heartbeat = -1;
  // -1 lies outside the range of every numeric flag here, so after parsing it still means "not
  // given". Zero can't play that part, because port 0, a grace of 0 and a history of 0 are real
  // choices.
  int port = -1, threads = -1, frameRate = -1, grace = -1, maxRooms = -1, maxConnections = -1, history = -1;
  app.add_option("--config", config, "settings file (JSON)")->check(CLI::ExistingFile);
  app.add_option("--address", address, "listen address (default 0.0.0.0)");
  app.add_option("--port", port, "listen port (default 7450; 0 picks a free one)")->check(CLI::Range(0, 65535));
  app.add_option("--threads", threads, "I/O threads (default: one per core)")->check(CLI::Range(1, 1024));
  app.add_option("--frame-rate", frameRate, "room ticks per second (default 15)")->check(CLI::Range(1, 120));
  app.add_option("--grace-seconds", grace, "seconds a dropped player keeps its seat")->check(CLI::Range(0, 3600));
  app.add_option("--frame-history", history,
                 "frames a room keeps for clients that missed some (default: frame rate x (grace + 5))")
      ->check(CLI::Range(0, 100000));
  app.add_option("--max-rooms", maxRooms, "most open rooms")->check(CLI::Range(1, 10000000));
  app.add_option("--max-connections", maxConnections, "most open connections")->check(CLI::Range(1, 10000000));
  app.add_option("--tls-certificate", cert, "PEM certificate chain (enables TLS)")->check(CLI::ExistingFile);
  app.add_option("--tls-private-key", key, "PEM private key")->check(CLI::ExistingFile);
  app.add_option("--redis", redis, "Redis host:port shared by the nodes of a cluster (default: none, one process)");
  app.add_option("--public-address", publicAddress, "host:port clients are sent to for this node");
  app.add_option("--node-id", nodeId, "this node's id in the cluster (default: its public address)");
  app.add_option("--heartbeat-seconds", heartbeat, "cluster presence refresh (default 2)")->check(CLI::Range(1, 60));
  app.add_option("--log-level", logLevel, "trace, debug, info, warn, error, off")
      ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // For --help the library throws too, and exit prints the text and returns 0. Its other codes
    // are folded into 2, the code for bad flags.
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  eng::InitLog({.level = logLevel});

  battle::ServerSettings settings;
  try {
    // Sources are applied from weakest to strongest: built-in defaults, then the file, then the
    // environment additions, then the flags below. Loading the file replaces the whole settings
    // object, so it has to come first.
    if (!config.empty()) settings = battle::ServerSettings::FromFile(config);
    settings.AddGamesFromEnvironment();
    settings.AddRedisPasswordFromEnvironment();
  } catch (const battle::SettingsError& e) {
    std::fprintf(stderr, "cubeshot-battle: %s\n", e.what());
    return 2;
  }
  if (!address.empty()) settings.address = address;
  // Tested with >= 0 so that an explicit --port 0 overrides a port from the file. The range check
  // above keeps the value within 65535, so the cast loses nothing.
  if (port >= 0) settings.port = static_cast<uint16_t>(port);
  if (threads > 0) settings.threads = threads;
  if (frameRate > 0) settings.frameRate = frameRate;
  if (grace >= 0) settings.graceSeconds = grace;
  if (history >= 0) settings.frameHistory = history;
  if (maxRooms > 0) settings.maxRooms = maxRooms;
  if (maxConnections > 0) settings.maxConnections = maxConnections;
  if (!redis.empty()) settings.redis = redis;
  if (!publicAddress.empty()) settings.publicAddress = publicAddress;
  if (!nodeId.empty()) settings.nodeId = nodeId;
  if (heartbeat > 0) settings.heartbeatSeconds = heartbeat;
  if (!cert.empty()) settings.tlsCertificate = cert;
  if (!key.empty()) settings.tlsPrivateKey = key;
  // Runs after the flags are merged, so it judges the final combination, for example a certificate
  // from the file with a key from a flag.
  if (auto problem = settings.Validate(); !problem.empty()) {
    std::fprintf(stderr, "cubeshot-battle: %s\n", problem.c_str());
    return 2;
  }

  RaiseDescriptorLimit();
  // Signals are taken synchronously by this thread; the I/O threads inherit the blocked mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  // Must come before the server starts any thread. A thread with these signals unblocked could
  // take a SIGTERM with its default action, which ends the process without Stop. A signal that
  // arrives during Start stays pending and sigwait below picks it up at once.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  // The local settings are moved from here on, so later code reads them through server.Settings().
  battle::Server server(std::move(settings));
  try {
    server.Start();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cubeshot-battle: %s\n", e.what());
    return 1;
  }
  std::printf("listening on %s:%u\n", server.Settings().address.c_str(), server.Port());
  // Stdout is block buffered when it goes to a pipe or file. Without the flush, a parent process
  // waiting for this line would not see it while the server runs.
  std::fflush(stdout);
  int sig = 0;
  // The main thread sleeps here for the server's whole life. Because the signal is consumed by a
  // normal call and not a handler, the logging and Stop that follow may take locks and allocate
  // memory.
  sigwait(&signals, &sig);
  spdlog::info("battle: signal {} received, stopping", sig);
  server.Stop();
  return 0;
}
