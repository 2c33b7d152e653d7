/*
 * Keeps this node registered in a shared Redis and runs the matchmaking, nonce and ticket calls
 * there. Start does a first Beat on the caller's thread, then leaves the beating to Run on a
 * thread of its own, which the destructor stops and joins. The other Redis calls are one command
 * each through link_, which has its own lock, so they can run beside the heartbeat. mutex_ guards
 * just stop_ and view_, the list that Beat rebuilds and View copies.
 */
#include "battle/cluster/Cluster.h"

#include "battle/protocol/Identity.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace battle {

namespace {

const std::string kPrefix = "cubeshot:";
const std::string kNodePrefix = kPrefix + "node:";
const std::string kRoomsPrefix = kPrefix + "rooms:";
const std::string kTicketPrefix = kPrefix + "ticket:";
const std::string kNodesKey = kPrefix + "nodes";
const std::string kNoncePrefix = kPrefix + "nonce:";
constexpr int kTicketSeconds = 60;

// Pops entries until one belongs to a live node and another player; entries of this player are put back
// in their order, entries of dead nodes dropped. One script, so no other node sees the list in between.
constexpr const char* kClaimScript = R"(
local kept = {}
local found = false
local n = redis.call('LLEN', KEYS[1])
for i = 1, n do
  local e = redis.call('LPOP', KEYS[1])
  if not e then break end
  local node, open = string.match(e, '^([^|]*)|[^|]*|(.*)$')
  if node and redis.call('EXISTS', ARGV[2] .. node) == 1 then
    if open ~= ARGV[1] then
      found = e
      break
    end
    table.insert(kept, e)
  end
end
for i = #kept, 1, -1 do redis.call('LPUSH', KEYS[1], kept[i]) end
return found
)";

}  // namespace

Cluster::Cluster(ClusterSettings settings, std::function<size_t()> rooms)
    : settings_(std::move(settings)),
      rooms_(std::move(rooms)),
      // Long enough for a busy Redis, short enough that a hung one stalls a node's lobby only briefly.
      link_(settings_.redisAddress, settings_.redisPassword, std::chrono::milliseconds(1500)) {}

Cluster::~Cluster() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  // The thread is joined before the presence keys are deleted, otherwise a last Beat could write
  // them again. If Redis is down the DEL does nothing and the keys expire by themselves.
  link_.Command({"DEL", kNodePrefix + settings_.nodeId, kRoomsPrefix + settings_.nodeId});
}

// Call it once: assigning to thread_ while it is joinable would end the process. When it returns,
// one registration attempt has been made, whether or not Redis answered.
void Cluster::Start() {
  Beat();
  spdlog::info("battle cluster: node {} at {}, Redis {} ({}), heartbeat {} s", settings_.nodeId,
               settings_.publicAddress, settings_.redisAddress, Up() ? "reachable" : "unreachable for now",
               settings_.heartbeatSeconds);
  thread_ = std::thread([this] { Run(); });
}

void Cluster::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    wake_.wait_for(lock, std::chrono::seconds(settings_.heartbeatSeconds), [this] { return stop_; });
    if (stop_) break;
    // Beat takes mutex_ itself and waits on the network, so it has to run unlocked.
    lock.unlock();
    Beat();
    lock.lock();
  }
}

// Refreshes this node's presence and reads the cluster's.
void Cluster::Beat() {
  if (!link_.Reconnect()) {
    std::lock_guard lock(mutex_);
    view_.clear();
    return;
  }
  // With a heartbeat of 2 s the keys live 6 s, so one missed beat does not make the node look
  // dead.
  const std::string ttl = std::to_string(TimeToLiveSeconds());
  link_.Command({"SET", kNodePrefix + settings_.nodeId, settings_.publicAddress, "EX", ttl});
  link_.Command({"SET", kRoomsPrefix + settings_.nodeId, std::to_string(rooms_()), "EX", ttl});
  // The nodes ever seen are a set (never KEYS, which would walk every nonce); a member whose presence key
  // expired is dead and leaves the set.
  link_.Command({"SADD", kNodesKey, settings_.nodeId});
  std::vector<Node> view;
  if (auto ids = link_.Command({"SMEMBERS", kNodesKey}); ids && !ids->items.empty()) {
    std::vector<std::string> get = {"MGET"};
    for (const auto& id : ids->items) {
      get.push_back(kNodePrefix + id.text);
      get.push_back(kRoomsPrefix + id.text);
    }
    // Two values come back per id: for ids a and b, items 0 and 1 are a's address and room count,
    // 2 and 3 are b's. The size check keeps the indexing below in range.
    if (auto values = link_.Command(get); values && values->items.size() == 2 * ids->items.size()) {
      for (size_t i = 0; i < ids->items.size(); ++i) {
        const auto& address = values->items[2 * i];
        if (address.kind != RedisReply::Kind::kString) {
          link_.Command({"SREM", kNodesKey, ids->items[i].text});
          continue;
        }
        Node n{ids->items[i].text, address.text, 0};
        // A missing or unreadable count becomes 0; the address alone decides that a node is live.
        try {
          const auto& rooms = values->items[2 * i + 1];
          n.rooms = rooms.kind == RedisReply::Kind::kString ? std::stoll(rooms.text) : 0;
        } catch (const std::exception&) {
          n.rooms = 0;
        }
        view.push_back(std::move(n));
      }
    }
  }
  // SMEMBERS promises no order; sorting by id keeps View and the metrics stable between beats.
  std::sort(view.begin(), view.end(), [](const Node& a, const Node& b) { return a.id < b.id; });
  std::lock_guard lock(mutex_);
  view_ = std::move(view);
}

Cluster::Nonce Cluster::UseNonce(const std::string& key, int seconds) {
  // NX writes only when the key is absent, and Redis answers nil otherwise, which is how a second
  // use shows. The lifetime is at least 1 because Redis rejects EX 0, and that error would come
  // out as kUnknown.
  auto r = link_.Command({"SET", kNoncePrefix + key, "1", "NX", "EX", std::to_string(std::max(1, seconds))});
  if (!r) return Nonce::kUnknown;
  return r->kind == RedisReply::Kind::kNil ? Nonce::kReplayed : Nonce::kFresh;
}

std::optional<std::string> Cluster::Claim(const std::string& list, const std::string& openId) {
  // The 1 says that one key follows: list becomes KEYS[1], openId ARGV[1] and the node prefix
  // ARGV[2]. A false from the script arrives as nil, not as a string.
  auto r = link_.Command({"EVAL", kClaimScript, "1", list, openId, kNodePrefix});
  if (!r || r->kind != RedisReply::Kind::kString) return std::nullopt;
  ++claims_;
  return r->text;
}

bool Cluster::Publish(const std::string& list, const std::string& entry) {
  // Appends at the tail while the claim script pops from the head, which makes the oldest entry go
  // first.
  return link_.Command({"RPUSH", list, entry}).has_value();
}

void Cluster::Withdraw(const std::string& list, const std::string& entry) { link_.Command({"LREM", list, "1", entry}); }

std::optional<std::string> Cluster::IssueTicket(const std::string& value) {
  std::string ticket = RandomToken(32);
  // NX keeps a ticket that already exists from being overwritten; such a clash gives nullopt.
  auto r = link_.Command({"SET", kTicketPrefix + ticket, value, "EX", std::to_string(kTicketSeconds), "NX"});
  if (!r || r->kind == RedisReply::Kind::kNil) return std::nullopt;
  ++tickets_;
  return ticket;
}

std::optional<std::string> Cluster::Redeem(const std::string& ticket) {
  // Reading and deleting are one command, so of two nodes redeeming the same ticket only one gets
  // the value.
  auto r = link_.Command({"GETDEL", kTicketPrefix + ticket});
  if (!r || r->kind != RedisReply::Kind::kString) return std::nullopt;
  return r->text;
}

std::optional<std::string> Cluster::AddressOf(const std::string& nodeId) {
  auto r = link_.Command({"GET", kNodePrefix + nodeId});
  if (!r || r->kind != RedisReply::Kind::kString) return std::nullopt;
  ++redirects_;
  return r->text;
}

std::vector<Cluster::Node> Cluster::View() const {
  std::lock_guard lock(mutex_);
  return view_;
}

// For example, game g, type duel and 2 players give cubeshot:wait:g:duel:2. Nodes must build the
// same key to meet in one list.
std::string Cluster::WaitList(const std::string& gameId, const std::string& roomType, int maxPlayers) {
  return kPrefix + "wait:" + gameId + ":" + roomType + ":" + std::to_string(maxPlayers);
}

std::string Cluster::MetricsText() const {
  std::string out = fmt::format(
      "# HELP cubeshot_battle_node_info This node of the cluster.\n# TYPE cubeshot_battle_node_info gauge\n"
      "cubeshot_battle_node_info{{node=\"{}\",address=\"{}\"}} 1\n"
      "# HELP cubeshot_battle_redis_up Whether Redis answers.\n# TYPE cubeshot_battle_redis_up gauge\n"
      "cubeshot_battle_redis_up {}\n"
      "# HELP cubeshot_battle_redis_commands_total Commands sent to Redis.\n"
      "# TYPE cubeshot_battle_redis_commands_total counter\ncubeshot_battle_redis_commands_total {}\n"
      "# HELP cubeshot_battle_claims_total Waiting rooms claimed through Redis.\n"
      "# TYPE cubeshot_battle_claims_total counter\ncubeshot_battle_claims_total {}\n"
      "# HELP cubeshot_battle_redirects_total Players sent to another node with a seat ticket.\n"
      "# TYPE cubeshot_battle_redirects_total counter\ncubeshot_battle_redirects_total {}\n",
      settings_.nodeId, settings_.publicAddress, Up() ? 1 : 0, link_.Commands(), claims_.load(), redirects_.load());
  // One copy serves both the node count and the room lines, so they come from the same heartbeat.
  auto view = View();
  out += fmt::format(
      "# HELP cubeshot_battle_cluster_nodes Live nodes as of the last heartbeat.\n"
      "# TYPE cubeshot_battle_cluster_nodes gauge\ncubeshot_battle_cluster_nodes {}\n"
      "# HELP cubeshot_battle_cluster_rooms Rooms per live node as of the last heartbeat.\n"
      "# TYPE cubeshot_battle_cluster_rooms gauge\n",
      view.size());
  for (const auto& n : view) out += fmt::format("cubeshot_battle_cluster_rooms{{node=\"{}\"}} {}\n", n.id, n.rooms);
  return out;
}

}  // namespace battle
