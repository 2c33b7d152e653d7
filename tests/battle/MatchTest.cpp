// Two real clients against a real server on loopback: matchmaking, the player list, ready status, frame
// synchronisation with each other's texts, and a third player getting a room of its own.
#include "BattlePlayer.h"

#include "battle/protocol/ResultCode.h"

#include <gtest/gtest.h>

#include <map>

namespace battle::test {
namespace {

TEST(BattleMatch, TwoPlayersMatchSeeEachOtherGetReadyAndSyncFrames) {
  TestServer server;
  Player alice(server, "1000001"), bob(server, "1000002");
  EXPECT_EQ(alice.client.PlayerId(), "1000001");

  RoomInfo first = alice.Match();
  EXPECT_EQ(first.players.size(), 1u);
  EXPECT_EQ(first.maxPlayers, 2);
  RoomInfo second = bob.Match();
  EXPECT_EQ(second.roomId, first.roomId);
  ASSERT_EQ(second.players.size(), 2u);

  ASSERT_TRUE(WaitFor([&] { return alice.client.Room().players.size() == 2; }));
  RoomInfo seen = alice.client.Room();
  ASSERT_NE(seen.Find("1000002"), nullptr);
  EXPECT_EQ(seen.Find("1000002")->name, "1000002 name");
  EXPECT_EQ(seen.Find("1000002")->networkState, kOnline);
  EXPECT_EQ(seen.Find("1000001")->customProfile, "t");

  EXPECT_EQ(Await([&](auto d) { alice.client.ChangeCustomPlayerStatus(1, d); }), kOk);
  EXPECT_EQ(Await([&](auto d) { bob.client.ChangeCustomPlayerStatus(1, d); }), kOk);
  auto bothReady = [](const RoomInfo& r) {
    return r.players.size() == 2 && r.players[0].customStatus == 1 && r.players[1].customStatus == 1;
  };
  EXPECT_TRUE(WaitFor([&] { return bothReady(alice.client.Room()) && bothReady(bob.client.Room()); }));

  EXPECT_EQ(Await([&](auto d) { alice.client.StartFrameSync(d); }), kOk);
  EXPECT_EQ(Await([&](auto d) { bob.client.StartFrameSync(d); }), kOk);  // already started: still fine
  ASSERT_TRUE(WaitFor([&] { return alice.FrameCount() >= 25 && bob.FrameCount() >= 25; }, 10s));

  ExpectOrderedFrames(alice.Frames(), "1000002");
  ExpectOrderedFrames(bob.Frames(), "1000001");

  // A room that has started is closed to matchmaking: a third player of the same type gets a new room.
  Player carol(server, "1000003");
  RoomInfo third = carol.Match();
  EXPECT_NE(third.roomId, first.roomId);
  EXPECT_EQ(third.players.size(), 1u);
}

TEST(BattleMatch, RoomTypesAreMatchedApartAndAFullRoomTakesNoOne) {
  TestServer server;
  Player a(server, "2000001"), b(server, "2000002"), c(server, "2000003"), d(server, "2000004");
  RoomInfo ra = a.Match("Battle");
  RoomInfo rb = b.Match("BattleSameScene");
  EXPECT_NE(ra.roomId, rb.roomId);
  RoomInfo rc = c.Match("Battle");
  EXPECT_EQ(rc.roomId, ra.roomId);
  RoomInfo rd = d.Match("Battle");  // a and c fill their room
  EXPECT_NE(rd.roomId, ra.roomId);

  // Leaving tells the other player; the room opens to matchmaking again.
  std::atomic<bool> left{false};
  a.client.OnPlayerLeft([&](const PlayerLeftInfo& info) { left = info.playerId == "2000003" && info.room.players.size() == 1; });
  EXPECT_EQ(Await([&](auto done) { c.client.LeaveRoom(done); }), kOk);
  EXPECT_TRUE(WaitFor([&] { return left.load(); }));
  EXPECT_TRUE(c.client.Room().roomId.empty());
  EXPECT_EQ(Await([&](auto done) { c.client.LeaveRoom(done); }), kNotInRoom);

  // Asking for a second room while in one is refused; an unknown type is refused.
  std::atomic<int> code{-1};
  a.client.MatchRoom({"Battle", 2, {}}, [&](int cd, const RoomInfo&) { code = cd; });
  EXPECT_TRUE(WaitFor([&] { return code == kAlreadyInRoom; }));
  code = -1;
  c.client.MatchRoom({"Chess", 2, {}}, [&](int cd, const RoomInfo&) { code = cd; });
  EXPECT_TRUE(WaitFor([&] { return code == kInvalidParameter; }));
}

TEST(BattleMatch, TeamRoomIsCreatedWithItsSettings) {
  TestServer server;
  Player a(server, "3000001");
  std::atomic<int> code{-1};
  RoomInfo room;
  a.client.CreateRoom({"房间1", "Battle", 2, "0", false, 2, {"玩家123", 0, "t"}}, [&](int c, const RoomInfo& r) {
    room = r;
    code = c;
  });
  ASSERT_TRUE(WaitFor([&] { return code != -1; }));
  ASSERT_EQ(code, kOk);
  EXPECT_EQ(room.roomName, "房间1");
  EXPECT_EQ(room.customProperties, "0");
  EXPECT_EQ(room.teamCount, 2);
  EXPECT_EQ(room.ownerId, "3000001");
  ASSERT_EQ(room.players.size(), 1u);
  EXPECT_EQ(room.players[0].name, "玩家123");

  // A public team room is open to matchmaking; the second player goes to the other team.
  Player b(server, "3000002");
  RoomInfo joined = b.Match();
  EXPECT_EQ(joined.roomId, room.roomId);
  ASSERT_EQ(joined.players.size(), 2u);
  EXPECT_NE(joined.players[0].teamId, joined.players[1].teamId);

  std::atomic<int> detail{-1};
  RoomInfo d;
  b.client.GetRoomDetail([&](int c, const RoomInfo& r) {
    d = r;
    detail = c;
  });
  ASSERT_TRUE(WaitFor([&] { return detail != -1; }));
  EXPECT_EQ(detail, kOk);
  EXPECT_EQ(d.roomId, room.roomId);
}

TEST(BattleMatch, OneOpenIdNeverSitsInBothSeatsOfARoom) {
  // Two connections of one player (two windows sharing one stored id) are never matched against each
  // other: each waits for a real opponent, and one of those gets it.
  TestServer server;
  Player a(server, "4000001"), b(server, "4000001"), c(server, "4000002");
  RoomInfo ra = a.Match();
  RoomInfo rb = b.Match();
  EXPECT_NE(ra.roomId, rb.roomId);
  EXPECT_EQ(rb.players.size(), 1u);
  RoomInfo rc = c.Match();
  EXPECT_EQ(rc.roomId, ra.roomId);
  ASSERT_EQ(rc.players.size(), 2u);
  EXPECT_NE(rc.players[0].playerId, rc.players[1].playerId);
}

}  // namespace
}  // namespace battle::test
