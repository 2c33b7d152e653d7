// What the readers refuse, field by field, and that a refused text changes nothing at the receiver while
// the next good one applies. Each case changes one field of a good text.
#include "game/net/BoardMessage.h"
#include "game/net/OpeningLayout.h"
#include "game/net/ScoreMessage.h"
#include "game/net/TurnMessage.h"

#include "NetFixture.h"
#include "RefusedBoards.h"

#include <gtest/gtest.h>

#include <string>

namespace game::test {
namespace {

TEST(BoardMessageRead, EachBrokenFieldIsRefusedWithItsReasonAndChangesNothing) {
  for (const Refused& c : kRefusedBoards) {
    SCOPED_TRACE(c.label);
    // A new receiver for each case keeps a split or registry left by one refusal out of the next.
    ReceiverModel rx(TwoSceneSpace().PeerBox());
    // Gives the receiver a state to lose: without an accepted board first, an unchanged registry
    // would only show that it stayed empty.
    ASSERT_EQ(rx.OnText(kEarlier), std::nullopt);
    const auto before = rx.registry;

    EXPECT_EQ(rx.OnText(Swap(kBoard, c.from, c.to)), c.error);
    EXPECT_EQ(rx.registry, before);
    // 7 is the score of the earlier board, so the refused text's score was not taken either.
    EXPECT_EQ(rx.score, 7);

    // The refusal dropped the assembler's progress, and the next whole board must still apply and
    // sweep: two entries remain, the two cubes kBoard lists, and nothing else from the earlier
    // board.
    ASSERT_EQ(rx.OnText(kBoard), std::nullopt);
    EXPECT_EQ(rx.score, 120);
    ASSERT_EQ(rx.registry.size(), 2u);
    EXPECT_EQ(rx.registry.at("zz9").value, 64);
  }
}

TEST(BoardMessageRead, TakesWhatIsWithinTheRules) {
  const PositionBox box = TwoSceneSpace().PeerBox();
  // Uses EXPECT_TRUE because an ASSERT macro returns void and cannot stand in a lambda that
  // returns a value.
  const auto read = [&](const std::string& text) {
    auto m = BoardMessage::Read(text, box);
    EXPECT_TRUE(m.ok()) << text << ": " << TextErrorText(m.error());
    return m;
  };
  {
    const auto m = read(kBoard);
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(m->score, 120);
    EXPECT_FALSE(m->lose);
    ASSERT_EQ(m->pack.cubes.size(), 2u);
    const CubeRecord& r = m->pack.cubes[0];
    EXPECT_EQ(r.value, 4);
    EXPECT_EQ(r.onlyID, "a1b");
    EXPECT_EQ(r.position, glm::vec3(-1.0f, 2.0f, -82.0f));
    // glm's constructor takes w first, so this is a half turn about y: x 0, y 1, z 0 and a w of
    // minus zero, which compares equal to zero.
    EXPECT_EQ(r.rotation, glm::quat(-0.0f, 0.0f, 1.0f, 0.0f));
  }
  EXPECT_TRUE(read(Swap(kBoard, "120,0,", "120,1,"))->lose);
  EXPECT_FALSE(read(Swap(kBoard, "120,0,", "120,2,"))->lose);  // only 1 sets the flag
  EXPECT_EQ(read(Swap(kBoard, "|2|", "|1|"))->pack.cubes.size(), 1u);  // records past the count are not read
  EXPECT_EQ(read(kBoard.substr(0, kBoard.size() - 1))->pack.cubes.size(), 2u);  // the last "=" missing
  EXPECT_EQ(read(Swap(kBoard, ",0|2|", ",-3|2|"))->pack.packIndex, -3);  // below 0 is a whole board too
  EXPECT_EQ(read(Swap(kBoard, "-1.00^2.00^-82.00", "20.00^-10.00^-100.00"))->pack.cubes[0].position,
            glm::vec3(20.0f, -10.0f, -100.0f));  // the corner of the box
  EXPECT_TRUE(read(Swap(kBoard, "-1.00^2.00", "-0.00^2.00")).ok());
  // The reader bounds each component with a little room above 1 and does not insist on length 1;
  // TargetRotation deals with the length when the cube is placed.
  EXPECT_TRUE(read(Swap(kBoard, "#0.50^0.50^0.50^0.50=", "#1.01^-1.01^0.00^0.00=")).ok());
  // An empty board is a message of its own: count 0 with no records is read, whereas an opening
  // layout refuses that count.
  EXPECT_EQ(read("5,0,0|0|")->pack.cubes.size(), 0u);
}

TEST(BoardMessageRead, TheWrittenRotationIsNormalisedOrNoneWhenApplied) {
  EXPECT_EQ(TargetRotation(glm::quat(0.0f, 0.0f, 0.0f, 0.0f)), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(TargetRotation(glm::quat(0.2f, 0.2f, 0.2f, 0.2f)), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));  // length 0.4
  // Two decimals cannot hold 0.70711, so a text says 0.71 and the length is about 1.0041; dividing
  // by it gives back 0.70711.
  const glm::quat q = TargetRotation(glm::quat(0.71f, 0.0f, 0.71f, 0.0f));
  EXPECT_NEAR(q.w, 0.70711f, 1e-5f);
  EXPECT_NEAR(q.y, 0.70711f, 1e-5f);
  const glm::quat big = TargetRotation(glm::quat(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_NEAR(big.x, 0.5f, 1e-6f);
}

TEST(ScoreMessageRead, FieldsAreTwoIntegers) {
  const auto ok = ScoreMessage::Read("120,1");
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(*ok, (ScoreMessage{120, true}));
  EXPECT_EQ(ScoreMessage::Read("-5,0")->score, -5);
  EXPECT_FALSE(ScoreMessage::Read("120,2")->lose);
  // The number of fields is judged before their content: a board text has three comma fields and
  // fails as kFields, while a lone comma makes two empty fields and fails as kInteger.
  const std::pair<const char*, TextError> refused[] = {
      {"", TextError::kEmpty},          {"120", TextError::kFields},     {"120,0,0|0|", TextError::kFields},
      {"+120,0", TextError::kInteger},  {"120,x", TextError::kInteger},  {"120, 0", TextError::kInteger},
      {"1,5,0", TextError::kFields},    {",", TextError::kInteger},
  };
  for (const auto& [text, error] : refused) EXPECT_EQ(ScoreMessage::Read(text).error(), error) << '"' << text << '"';
}

TEST(TurnMessageRead, FieldsAreThreeIntegersAndASharedBoardPack) {
  const PositionBox box = SharedSpace().PeerBox();
  const std::string good = "0,0,1,0|1|4#a1b#-1.00^2.00^-24.88#0.00^1.00^0.00^-0.00=";
  const auto m = TurnMessage::Read(good, box);
  ASSERT_TRUE(m.ok()) << TextErrorText(m.error());
  EXPECT_FALSE(m->win);
  EXPECT_TRUE(m->turn);
  EXPECT_EQ(m->pack.cubes[0].position.z, -24.88f);
  EXPECT_TRUE(TurnMessage::Read(Swap(good, "0,0,1,", "0,1,0,"), box)->win);
  // Each pattern to replace occurs once in the good text, so a case breaks just the field it
  // names. Leaving the turn out moves the pack into its place, which shows as a field too few.
  const Refused refused[] = {
      {"win not a number", "0,0,1,", "0,w,1,", TextError::kInteger},
      {"turn with a plus", "0,0,1,", "0,0,+1,", TextError::kInteger},
      {"no turn field", "0,0,1,", "0,0,", TextError::kFields},
      {"a cube of the two-scene board", "-24.88#", "-82.00#", TextError::kPosition},
      {"count above the records", "|1|", "|2|", TextError::kCubeCount},
  };
  for (const Refused& c : refused) {
    EXPECT_EQ(TurnMessage::Read(Swap(good, c.from, c.to), box).error(), c.error) << c.label;
  }
  EXPECT_EQ(TurnMessage::Read("", box).error(), TextError::kEmpty);
}

TEST(OpeningLayoutRead, CountAndRecordsFollowTheLayoutForm) {
  const PositionBox box{{-15.0f, -11.0f, -10.0f}, {15.0f, 11.0f, 10.0f}};
  const std::string good = "2|8,k2p,1.23^-0.45^0,0^0^0^0=16,x0z,-4.99^0.99^0,0^0^0^0=";
  const auto layout = OpeningLayout::Read(good, box);
  ASSERT_TRUE(layout.ok()) << TextErrorText(layout.error());
  ASSERT_EQ(layout->cubes.size(), 2u);
  EXPECT_EQ(layout->cubes[1].value, 16);
  EXPECT_EQ(layout->cubes[1].onlyID, "x0z");
  EXPECT_EQ(layout->cubes[1].position, glm::vec3(-4.99f, 0.99f, 0.0f));
  EXPECT_EQ(TargetRotation(layout->cubes[1].rotation), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  std::string written;
  // Writing back what was read must give the same characters: zero as a bare 0, other coordinates
  // with two decimals.
  layout->Write(written);
  EXPECT_EQ(written, good);

  // Longer patterns pick one record of the two: "=16," can only be the second value and
  // ",0^0^0^0=16" only the first rotation. Without its bar the count runs into the first value as
  // 28, and the fields no longer fit.
  const Refused refused[] = {
      {"count 0", "2|", "0|", TextError::kLayoutCount},
      {"count above 14", "2|", "15|", TextError::kLayoutCount},
      {"count negative", "2|", "-1|", TextError::kLayoutCount},
      {"count above the records", "2|", "3|", TextError::kLayoutCount},
      {"count not a number", "2|", "two|", TextError::kInteger},
      {"no bar", "2|", "2", TextError::kFields},
      {"board record form", "8,k2p,1.23^-0.45^0,0^0^0^0=", "8#k2p#1.23^-0.45^0#0^0^0^0=", TextError::kFields},
      {"value not a power of two", "=16,", "=12,", TextError::kCubeValue},
      {"identifier repeated", "x0z", "k2p", TextError::kRepeatedId},
      {"identifier in capitals", "x0z", "X0Z", TextError::kOnlyId},
      {"coordinate nan", "1.23^", "nan^", TextError::kReal},
      {"coordinate far away", "1.23^", "99.00^", TextError::kPosition},
      {"rotation component too big", ",0^0^0^0=16", ",0^0^0^2=16", TextError::kRotation},
  };
  for (const Refused& c : refused) {
    EXPECT_EQ(OpeningLayout::Read(Swap(good, c.from, c.to), box).error(), c.error) << c.label;
  }
  EXPECT_EQ(OpeningLayout::Read("", box).error(), TextError::kEmpty);
}

TEST(OpeningLayoutRead, NumbersThatRoundToZeroAreWrittenAsZeroSoARewriteIsStable) {
  const PositionBox box{{-15.0f, -11.0f, -10.0f}, {15.0f, 11.0f, 10.0f}};
  // A peer may send what this side never writes: a z and rotation parts that round to zero.
  const auto layout = OpeningLayout::Read("1|8,k2p,1.23^-0.45^0.004,0^0.001^-0.004^0=", box);
  ASSERT_TRUE(layout.ok()) << TextErrorText(layout.error());
  std::string once;
  // With two decimals 0.004 would come out as 0.00 and -0.004 as -0.00; both are written as 0, so
  // the second writing has nothing left to change.
  layout->Write(once);
  EXPECT_EQ(once, "1|8,k2p,1.23^-0.45^0,0^0^0^0=");
  const auto again = OpeningLayout::Read(once, box);
  ASSERT_TRUE(again.ok());
  std::string twice;
  again->Write(twice);
  EXPECT_EQ(twice, once);
}

}  // namespace
}  // namespace game::test
