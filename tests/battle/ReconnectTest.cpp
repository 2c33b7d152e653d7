// A client whose line is cut comes back into its seat and gets the frames it missed; the other player
// sees it offline, then online; a player gone past the grace period is removed with a player-left
// broadcast. Requests lost in transit are resent; one that gets no answer times out.
#include "BattlePlayer.h"

#include <gtest/gtest.h>

namespace battle::test {
namespace {

int NetworkStateOf(Client& c, const std::string& id) {
  RoomInfo r = c.Room();
  const PlayerInfo* p = r.Find(id);
  return p ? p->networkState : -1;
}

TEST(BattleReconnect, CutClientComesBackIntoItsSeatWithTheFramesItMissed) {
  TestServer server([](ServerSettings& s) { s.graceSeconds = 3; });
  Relay relay(server.server->Port());
  Player alice(server, "5000001", relay.Address()), bob(server, "5000002");
  RoomInfo room = alice.Match();
  bob.Match();
  ASSERT_EQ(Await([&](auto d) { alice.client.StartFrameSync(d); }), kOk);
  ASSERT_TRUE(WaitFor([&] { return alice.FrameCount() >= 5; }));

  // Cut the line and keep it down for a while: bob sees alice offline.
  relay.Refuse(true);
  relay.Cut();
  ASSERT_TRUE(WaitFor([&] { return NetworkStateOf(bob.client, "5000001") == kOffline; }));
  size_t before = alice.FrameCount();
  std::this_thread::sleep_for(700ms);  // about ten frames go by without alice
  relay.Refuse(false);

  ASSERT_TRUE(WaitFor([&] { return NetworkStateOf(bob.client, "5000001") == kOnline; }));
  EXPECT_EQ(alice.client.Room().roomId, room.roomId);
  EXPECT_TRUE(WaitFor([&] { return alice.client.Connected(); }));
  ASSERT_TRUE(WaitFor([&] { return alice.FrameCount() >= before + 20; }, 5s));
  // Every frame once and in order, including the ones broadcast while alice was away.
  ExpectOrderedFrames(alice.Frames(), "5000002");
  ExpectOrderedFrames(bob.Frames(), "5000001");
}

TEST(BattleReconnect, SeatIsGivenUpAfterTheGracePeriod) {
  TestServer server([](ServerSettings& s) { s.graceSeconds = 1; });
  Relay relay(server.server->Port());
  Player alice(server, "6000001", relay.Address()), bob(server, "6000002");
  alice.Match();
  bob.Match();
  std::atomic<bool> left{false};
  bob.client.OnPlayerLeft([&](const PlayerLeftInfo& info) { left = info.playerId == "6000001"; });
  std::atomic<int> lost{0}, lostCode{-1};
  alice.client.OnRoomLost([&](const RoomLostInfo& info) {
    ++lost;
    lostCode = info.code;
  });

  relay.Refuse(true);
  relay.Cut();
  ASSERT_TRUE(WaitFor([&] { return NetworkStateOf(bob.client, "6000001") == kOffline; }));
  ASSERT_TRUE(WaitFor([&] { return left.load(); }, 4s));
  EXPECT_EQ(bob.client.Room().players.size(), 1u);

  // When alice gets through again, her seat is gone: she is signed in with no room, and told so once.
  relay.Refuse(false);
  EXPECT_TRUE(WaitFor([&] { return alice.client.Connected(); }, 6s));
  EXPECT_TRUE(WaitFor([&] { return alice.client.Room().roomId.empty(); }));
  EXPECT_TRUE(WaitFor([&] { return lost == 1; }));
  EXPECT_EQ(lostCode, kSeatExpired);
}

// After a server restart the seats are gone with the rooms; a client that was in a room must hear so, once,
// and the game goes back to the menu rather than wait for frames. Reconnecting that never gets through
// ends the same way.
TEST(BattleReconnect, RoomLostIsToldOnceAfterARestartOrWhenReconnectingGivesUp) {
  TestServer server;
  Player alice(server, "6100001"), bob(server, "6100002");
  alice.Match();
  bob.Match();
  ASSERT_EQ(Await([&](auto d) { alice.client.StartFrameSync(d); }), kOk);
  ASSERT_TRUE(WaitFor([&] { return alice.FrameCount() >= 3; }));
  std::atomic<int> lost{0}, lostCode{-1};
  std::string lostRoom;
  alice.client.OnRoomLost([&](const RoomLostInfo& info) {
    lostRoom = info.room.roomId;
    lostCode = info.code;
    ++lost;
  });
  std::string roomId = alice.client.Room().roomId;
  server.Restart();
  ASSERT_TRUE(WaitFor([&] { return lost > 0; }, 8s));
  EXPECT_EQ(lostCode, kSeatExpired);
  EXPECT_EQ(lostRoom, roomId);
  EXPECT_TRUE(alice.client.Room().roomId.empty());
  EXPECT_TRUE(WaitFor([&] { return alice.client.Connected(); }));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(lost, 1);
  // Signed in again, the player can ask for a new room.
  EXPECT_FALSE(alice.Match().roomId.empty());

  // A line that stays down: after the client's reconnect attempts, the room is lost with kNotConnected.
  Relay relay(server.server->Port());
  ClientConfig config = server.Config("6100003", relay.Address());
  config.reconnectMaxTimes = 2;
  config.reconnectInterval = 200ms;
  Client carol;
  std::atomic<int> carolLost{0}, carolCode{-1};
  carol.OnRoomLost([&](const RoomLostInfo& info) {
    carolCode = info.code;
    ++carolLost;
  });
  ASSERT_EQ(Await([&](auto d) { carol.Init(config, d); }), kOk);
  ASSERT_EQ(Await([&](auto d) { carol.MatchRoom({"Battle", 2, {}}, [d](int c, const RoomInfo&) { d(c); }); }), kOk);
  relay.Refuse(true);
  relay.Cut();
  ASSERT_TRUE(WaitFor([&] { return carolLost > 0; }, 8s));
  EXPECT_EQ(carolCode, kNotConnected);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(carolLost, 1);
}

TEST(BattleReconnect, RequestLostInTransitIsResentAndOneNeverAnsweredTimesOut) {
  TestServer server;
  Relay relay(server.server->Port());
  Player alice(server, "7000001", relay.Address());
  alice.Match();

  // Bytes vanish for a moment: the request goes out again and succeeds once the line carries again.
  relay.Stall(true);
  std::atomic<int> code{-1};
  alice.client.ChangeCustomPlayerStatus(1, [&](int c) { code = c; });
  std::this_thread::sleep_for(1500ms);
  relay.Stall(false);
  ASSERT_TRUE(WaitFor([&] { return code != -1; }, 12s));
  EXPECT_EQ(code, kOk);

  // A line that stays dead: the callback gets kTimeout after the resend time-out.
  ClientConfig config = server.Config("7000002", relay.Address());
  config.resendTimeout = 1500ms;
  Client quick;
  ASSERT_EQ(Await([&](auto d) { quick.Init(config, d); }), kOk);
  relay.Stall(true);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Await([&](auto d) { quick.ChangeCustomPlayerStatus(1, d); }, 5s), kTimeout);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 1400ms);
  relay.Stall(false);
}

TEST(BattleReconnect, ResentRequestActsOnce) {
  // The same request id twice (a resend) is relayed once; an accepted text is answered by the frame that
  // carries it, not by a reply.
  TestServer server;
  RawSocket raw(server.server->Port());
  Identity id = Identity::Make(server.key.gameId, "8000001", server.key.secretKey,
                               std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::system_clock::now().time_since_epoch()).count());
  raw.Send(nlohmann::json{{"id", 1}, {"op", "login"}, {"gameId", id.gameId}, {"openId", id.openId},
                          {"time", id.time}, {"nonce", id.nonce}, {"sign", id.sign}}.dump());
  ASSERT_TRUE(raw.ReadContaining("\"reply\":1"));
  raw.Send(R"({"id":2,"op":"matchRoom","roomType":"Battle","maxPlayers":2})");
  ASSERT_TRUE(raw.ReadContaining("\"reply\":2"));
  raw.Send(R"({"id":3,"op":"startFrameSync"})");
  ASSERT_TRUE(raw.ReadContaining("\"reply\":3"));
  raw.Send(R"({"id":4,"op":"sendFrame","data":"once"})");
  raw.Send(R"({"id":4,"op":"sendFrame","data":"once"})");
  int relayed = 0, replies = 0;
  auto end = std::chrono::steady_clock::now() + 1s;
  while (std::chrono::steady_clock::now() < end) {
    auto m = raw.Read(500ms);
    if (!m) break;
    if (m->find("\"reply\":4") != std::string::npos) ++replies;
    if (m->find("\"data\":\"once\"") != std::string::npos) ++relayed;
  }
  EXPECT_EQ(replies, 0);
  EXPECT_EQ(relayed, 1);
  // A resent request that changes the room is answered again from the record, and acts once.
  raw.Send(R"({"id":5,"op":"changeCustomStatus","status":1})");
  raw.Send(R"({"id":5,"op":"changeCustomStatus","status":1})");
  EXPECT_TRUE(raw.ReadContaining("\"reply\":5"));
  EXPECT_TRUE(raw.ReadContaining("\"reply\":5"));
}

}  // namespace
}  // namespace battle::test
