// Helpers of the cluster tests: a real redis-server and real cubeshot-battle nodes as child processes on
// loopback, each on a free port with its files in a temporary folder, stopped (or killed) by the test.
#pragma once

#include "tests/battle/BattleFixture.h"

#include "battle/client/ServiceProbe.h"
#include "battle/cluster/RedisLink.h"
#include "tests/store/TempDir.h"
#include "tests/support/FreePort.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace battle::test {

// A child process running `args`, its output in `log`.
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const std::vector<std::string>& args, const std::filesystem::path& log,
               const std::vector<std::pair<std::string, std::string>>& env = {}) {
    pid_ = fork();
    if (pid_ == 0) {
      for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
      FILE* out = std::fopen(log.c_str(), "a");
      if (out) {
        dup2(fileno(out), 1);
        dup2(fileno(out), 2);
      }
      std::vector<char*> argv;
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ChildProcess(ChildProcess&& o) noexcept : pid_(std::exchange(o.pid_, -1)) {}
  ChildProcess& operator=(ChildProcess&& o) noexcept {
    Stop(SIGTERM);
    pid_ = std::exchange(o.pid_, -1);
    return *this;
  }
  ~ChildProcess() { Stop(SIGTERM); }
  void Stop(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  bool Running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// redis-server on a free loopback port, with no persistence: a restart starts empty.
class RedisProcess {
 public:
  explicit RedisProcess(const std::filesystem::path& dir) : dir_(dir), port_(FreePort()) { Start(); }
  void Start() {
    process_ = ChildProcess({"/usr/bin/redis-server", "--port", std::to_string(port_), "--bind", "127.0.0.1", "--save",
                             "", "--appendonly", "no", "--dir", dir_.string(), "--loglevel", "warning"},
                            dir_ / "redis.log");
    RedisLink link(Address(), "", std::chrono::milliseconds(200));
    WaitFor([&] { return link.Reconnect(); }, 5000ms);
  }
  void Stop() { process_.Stop(SIGKILL); }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  std::filesystem::path dir_;
  int port_;
  ChildProcess process_;
};

// One cubeshot-battle node of the cluster.
class NodeProcess {
 public:
  NodeProcess(const std::filesystem::path& dir, const GameKey& key, const std::string& redis, const std::string& id)
      : port_(FreePort()) {
    process_ = ChildProcess({CUBESHOT_BATTLE_BIN, "--address", "127.0.0.1", "--port", std::to_string(port_), "--redis",
                             redis, "--node-id", id, "--heartbeat-seconds", "1", "--threads", "2", "--grace-seconds",
                             "3", "--log-level", "info"},
                            dir / (id + ".log"), {{"CUBESHOT_BATTLE_GAMES", key.gameId + ":" + key.secretKey}});
    WaitFor([&] { return ServiceAnswers(Address(), 200ms); }, 5000ms);
  }
  void Kill() { process_.Stop(SIGKILL); }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  uint16_t Port() const { return static_cast<uint16_t>(port_); }

 private:
  int port_;
  ChildProcess process_;
};

}  // namespace battle::test
