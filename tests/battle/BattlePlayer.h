// A test player: a real client that records its frames and answers each frame with one numbered text,
// as the game does, and the check that frames and the other player's texts arrived once and in order.
#pragma once

#include "BattleFixture.h"

#include "battle/protocol/ResultCode.h"
#include "battle/protocol/Wire.h"

#include <gtest/gtest.h>

namespace battle::test {

// Records the frames one client receives and answers each with one text, as the game does.
struct Player {
  std::string id;
  std::mutex mutex;
  std::vector<Frame> frames;
  std::atomic<int> sent{0};
  bool answer = true;
  Client client;  // last: destroyed first, so no callback outlives the fields above

  Player(const TestServer& server, std::string openId, const std::string& address = "") : id(std::move(openId)) {
    client.OnFrame([this](const Frame& f) {
      {
        std::lock_guard lock(mutex);
        frames.push_back(f);
      }
      if (answer) client.SendFrame(id + "-" + std::to_string(sent++));
    });
    EXPECT_EQ(Await([&](auto done) { client.Init(server.Config(id, address), done); }), kOk);
  }
  size_t FrameCount() {
    std::lock_guard lock(mutex);
    return frames.size();
  }
  std::vector<Frame> Frames() {
    std::lock_guard lock(mutex);
    return frames;
  }
  RoomInfo Match(const std::string& type = "Battle") {
    RoomInfo room;
    std::atomic<int> code{-1};
    client.MatchRoom({type, 2, {id + " name", 0, "t"}}, [&](int c, const RoomInfo& r) {
      room = r;
      code = c;
    });
    EXPECT_TRUE(WaitFor([&] { return code != -1; }));
    EXPECT_EQ(code, kOk);
    return room;
  }
};

// Frames arrive once each, in id order from 1; the other player's texts arrive in the order sent, once.
inline void ExpectOrderedFrames(const std::vector<Frame>& frames, const std::string& other) {
  ASSERT_FALSE(frames.empty());
  int nextText = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_EQ(frames[i].id, i + 1) << "frame " << i << " out of order";
    int mine = 0;
    for (const auto& item : frames[i].items) {
      if (item.playerId != other) {
        ++mine;
        continue;
      }
      ASSERT_EQ(item.data, other + "-" + std::to_string(nextText)) << "in frame " << frames[i].id;
      ++nextText;
    }
    ASSERT_LE(mine, 1) << "two texts of one player in a frame";
  }
  EXPECT_GT(nextText, 5) << "too few of the other player's texts arrived";
}

}  // namespace battle::test
