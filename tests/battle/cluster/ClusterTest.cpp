// Three nodes sharing a real Redis on loopback, with real clients spread over them: players who ask to
// match are paired whichever node they reached, each pair in one room on one node (the client follows the
// redirect by itself), and every frame reaches both players once, in order. Then the failures: a login
// replayed against another node, Redis gone for 5 s and back, a node killed with SIGKILL.
#include "tests/battle/BattlePlayer.h"
#include "tests/battle/cluster/ClusterFixture.h"

#include "battle/protocol/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

namespace battle::test {
namespace {

using nlohmann::json;

// A client that answers every frame with a numbered text and notes how late frames arrive.
struct Member {
  std::string id;
  std::string firstNode;  // the node it connected to
  std::mutex mutex;
  std::vector<Frame> frames;
  std::vector<int64_t> lateMicros;
  std::atomic<int> sent{0}, lost{0}, matchCode{-1};
  Client client;

  Member(std::shared_ptr<ClientThreads> threads, std::string openId) : id(std::move(openId)), client(std::move(threads)) {
    client.OnFrame([this](const Frame& f) {
      int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::system_clock::now().time_since_epoch()).count();
      {
        std::lock_guard lock(mutex);
        frames.push_back(f);
        lateMicros.push_back(now - f.time);
      }
      client.SendFrame(id + "-" + std::to_string(sent++));
    });
    client.OnRoomLost([this](const RoomLostInfo&) { ++lost; });
  }
  void Start(const GameKey& key, const std::string& node) {
    firstNode = node;
    ClientConfig c{key.gameId, id, key.secretKey, node};
    client.Init(c, [this](int code) {
      if (code != kOk) {
        matchCode = code;
        return;
      }
      client.MatchRoom({"Battle", 2, {id, 0, "t"}}, [this](int mcode, const RoomInfo&) { matchCode = mcode; });
    });
  }
  std::vector<Frame> Frames() {
    std::lock_guard lock(mutex);
    return frames;
  }
};

std::string Metrics(const std::string& address) {
  ServiceAddress a;
  ServiceAddress::Parse(address, a);
  return HttpExchange(static_cast<uint16_t>(std::stoi(a.port)), "GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n");
}

double Sample(const std::string& text, const std::string& name) {
  auto at = text.find("\n" + name + " ");
  return at == std::string::npos ? -1 : std::stod(text.substr(at + name.size() + 2));
}

// Pairs of members by room: (node, room id) -> members.
std::map<std::string, std::vector<Member*>> Rooms(const std::vector<std::unique_ptr<Member>>& members) {
  std::map<std::string, std::vector<Member*>> rooms;
  for (auto& m : members) {
    RoomInfo r = m->client.Room();
    if (!r.roomId.empty()) rooms[m->client.Address() + "/" + r.roomId].push_back(m.get());
  }
  return rooms;
}

int64_t P99(std::vector<int64_t> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() * 99 / 100];
}

// Two new players, the first on node `first`, then the second on `second`: the second is sent to the
// first's node and both are in one room there.
void ExpectMatchedAcross(const std::shared_ptr<ClientThreads>& threads, const GameKey& key,
                         std::pair<std::string, std::string> ids, const std::string& first, const std::string& second,
                         const char* when) {
  Member a(threads, ids.first), b(threads, ids.second);
  a.Start(key, first);
  ASSERT_TRUE(WaitFor([&] { return a.matchCode != -1; }, 5s)) << when;
  b.Start(key, second);
  ASSERT_TRUE(WaitFor([&] { return b.matchCode != -1; }, 5s)) << when;
  EXPECT_EQ(a.matchCode, kOk) << when;
  EXPECT_EQ(b.matchCode, kOk) << when;
  EXPECT_EQ(b.client.Address(), first) << "no cross-node match " << when;
  EXPECT_EQ(b.client.Room().roomId, a.client.Room().roomId) << when;
}

TEST(BattleCluster, ThreeNodesMatchAcrossNodesAndSurviveRedisAndNodeFailures) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  RedisProcess redis(dir.path());
  GameKey key = NewGameKey();
  std::vector<std::unique_ptr<NodeProcess>> nodes;
  for (int i = 0; i < 3; ++i)
    nodes.push_back(std::make_unique<NodeProcess>(dir.path(), key, redis.Address(), "n" + std::to_string(i)));
  ASSERT_TRUE(WaitFor([&] { return Sample(Metrics(nodes[0]->Address()), "cubeshot_battle_cluster_nodes") == 3; }, 5s));

  // 200 clients spread over the three nodes all get matched in pairs.
  auto threads = std::make_shared<ClientThreads>(4);
  std::vector<std::unique_ptr<Member>> members;
  // Each picks a node at random, one after another, as players behind one address would.
  std::mt19937 pick(16);
  for (int i = 0; i < 200; ++i) {
    members.push_back(std::make_unique<Member>(threads, std::to_string(2000000 + i)));
    members.back()->Start(key, nodes[pick() % 3]->Address());
    std::this_thread::sleep_for(5ms);
  }
  bool allMatched = WaitFor([&] {
    return std::all_of(members.begin(), members.end(), [](auto& m) { return m->client.Room().players.size() == 2; });
  }, 60s);
  if (!allMatched) {
    std::map<std::string, int> seen;  // match code and players in the room
    for (auto& m : members)
      ++seen[std::string(ResultName(m->matchCode)) + ", " + std::to_string(m->client.Room().players.size()) + " in room"];
    for (const auto& [what, n] : seen) std::printf("cluster: %d clients: %s\n", n, what.c_str());
  }
  ASSERT_TRUE(allMatched) << "not every client was matched";
  for (auto& m : members) EXPECT_EQ(m->matchCode, kOk) << m->id;
  auto rooms = Rooms(members);
  ASSERT_EQ(rooms.size(), 100u);
  int crossNode = 0;
  for (auto& [room, pair] : rooms) {
    ASSERT_EQ(pair.size(), 2u) << room;
    EXPECT_NE(pair[0]->id, pair[1]->id);
    crossNode += pair[0]->firstNode != pair[1]->firstNode;
  }
  // With three nodes and players taking the oldest waiting room of any node, about two thirds of the
  // pairs meet across nodes.
  std::printf("cluster: %d of 100 pairs met across nodes\n", crossNode);
  EXPECT_GE(crossNode, 45) << crossNode << " of 100 pairs across nodes";
  EXPECT_LE(crossNode, 90) << crossNode << " of 100 pairs across nodes";

  for (auto& [room, pair] : rooms) pair[0]->client.StartFrameSync(nullptr);
  ASSERT_TRUE(WaitFor([&] {
    return std::all_of(members.begin(), members.end(), [](auto& m) { return m->Frames().size() >= 20; });
  }, 10s));
  for (auto& [room, pair] : rooms) {
    ExpectOrderedFrames(pair[0]->Frames(), pair[1]->id);
    ExpectOrderedFrames(pair[1]->Frames(), pair[0]->id);
  }

  // A client that came in through a shared address (a relay standing in for a load balancer) is told
  // which node holds its seat, and reconnects there directly when its line drops.
  {
    Relay front(nodes[0]->Port());
    Member m(threads, "2050001");
    m.Start(key, front.Address());
    ASSERT_TRUE(WaitFor([&] { return m.matchCode != -1; }, 5s));
    EXPECT_EQ(m.matchCode, kOk);
    EXPECT_EQ(m.client.Address(), nodes[0]->Address());
    std::string room = m.client.Room().roomId;
    front.Refuse(true);
    front.Cut();
    EXPECT_TRUE(WaitFor([&] { return m.client.Connected(); }, 5s));
    EXPECT_EQ(m.client.Room().roomId, room);
    EXPECT_EQ(m.lost, 0);
    EXPECT_EQ(Await([&](auto d) { m.client.LeaveRoom(d); }), kOk);  // its waiting room must not outlive it
  }

  // A signed login replayed against a second node is refused.
  {
    Identity id = Identity::Make(key.gameId, "2999999", key.secretKey,
                                 std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now().time_since_epoch()).count());
    std::string login = RequestText(1, "login", json{{"gameId", id.gameId}, {"openId", id.openId}, {"time", id.time},
                                                     {"nonce", id.nonce}, {"sign", id.sign}});
    RawSocket first(nodes[0]->Port()), second(nodes[1]->Port());
    first.Send(login);
    EXPECT_NE(first.ReadContaining("\"reply\"")->find("\"code\":0"), std::string::npos);
    second.Send(login);
    EXPECT_NE(second.ReadContaining("\"reply\"")->find("\"code\":6"), std::string::npos) << "replayed login accepted";
  }

  // Redis gone for 5 s: rooms keep ticking; a match asked for meanwhile succeeds on its own node or says
  // the cluster is unavailable; once Redis is back, players on two nodes meet again.
  redis.Stop();
  size_t before = members[0]->Frames().size();
  std::vector<std::unique_ptr<Member>> during;
  for (int i = 0; i < 4; ++i) {
    during.push_back(std::make_unique<Member>(threads, std::to_string(2100000 + i)));
    during.back()->Start(key, nodes[i % 2]->Address());
  }
  std::this_thread::sleep_for(5s);
  EXPECT_GE(members[0]->Frames().size(), before + 60) << "rooms stopped ticking without Redis";
  for (auto& m : during) {
    EXPECT_TRUE(WaitFor([&] { return m->matchCode != -1; }, 3s));
    EXPECT_TRUE(m->matchCode == kOk || m->matchCode == kClusterUnavailable) << ResultName(m->matchCode);
    if (m->matchCode == kOk) {
      EXPECT_EQ(m->client.Address(), m->firstNode) << "matched across nodes while Redis was down";
    }
  }
  redis.Start();
  ASSERT_TRUE(WaitFor([&] { return Sample(Metrics(nodes[0]->Address()), "cubeshot_battle_redis_up") == 1; }, 5s));
  ASSERT_TRUE(WaitFor([&] { return Sample(Metrics(nodes[1]->Address()), "cubeshot_battle_cluster_nodes") == 3; }, 5s));
  ExpectMatchedAcross(threads, key, {"2200001", "2200002"}, nodes[0]->Address(), nodes[1]->Address(),
                      "after Redis came back");

  // Node 2 killed: its players hear "room lost" within the client's rules; rooms elsewhere go on with no
  // error and no latency spike; new matches go to the two live nodes.
  for (auto& m : members) {
    std::lock_guard lock(m->mutex);
    m->lateMicros.clear();
  }
  const std::string dead = nodes[2]->Address();
  nodes[2]->Kill();
  std::vector<Member*> onDead, onLive;
  for (auto& m : members) (m->client.Address() == dead ? onDead : onLive).push_back(m.get());
  ASSERT_FALSE(onDead.empty());
  EXPECT_TRUE(WaitFor([&] { return std::all_of(onDead.begin(), onDead.end(), [](Member* m) { return m->lost > 0; }); },
                      20s));
  std::vector<int64_t> late;
  for (Member* m : onLive) {
    EXPECT_EQ(m->lost, 0) << m->id;
    std::lock_guard lock(m->mutex);
    late.insert(late.end(), m->lateMicros.begin(), m->lateMicros.end());
  }
  EXPECT_GT(late.size(), 1000u);
  EXPECT_LT(P99(late), 50000) << "p99 tick-to-receive on the live nodes after the kill, in microseconds";
  for (Member* m : onLive) ExpectOrderedFrames(m->Frames(), m->client.Room().players[0].playerId == m->id
                                                                 ? m->client.Room().players[1].playerId
                                                                 : m->client.Room().players[0].playerId);
  std::this_thread::sleep_for(3s);  // one heartbeat time-out: the dead node's presence is gone
  ExpectMatchedAcross(threads, key, {"2300001", "2300002"}, nodes[0]->Address(), nodes[1]->Address(),
                      "after a node died");
  members.clear();
  during.clear();
}

}  // namespace
}  // namespace battle::test
