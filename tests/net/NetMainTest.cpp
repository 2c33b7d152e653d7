// The online session over a scripted service: first start, requests, the ready check, the match-found
// presentation and start, leaving, the broadcasts, the app's pause, failures, and the action queue.
#include "MatchFixture.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"
#include "game/net/BattleIdentity.h"
#include "game/net/MetaGameController.h"
#include "game/net/ScoreMatch.h"
#include "game/net/ServiceFinder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace game::test {
namespace {

// A missing text gives a word no test expects, so a comparison fails with something readable
// instead of reading through null.
std::string TextOf(MatchFixture&, const eng::Ref<eng::Text>& t) { return t.Get() ? t.Get()->text : "(none)"; }
// Asks for the state in the hierarchy, so an object switched on under a hidden panel does not
// count as shown.
bool Shown(const eng::ObjectRef& o) { return o.Get() && o.Get()->activeInHierarchy(); }

TEST(NetMain, FirstStartStoresANameAndAFreshPlayerNumberBeforeTheServiceIsAsked) {
  std::string firstId;
  for (int run = 0; run < 2; ++run) {
    MatchFixture f(RepoSettings(), 7);  // the same seed both times
    f.net().OutStartLinkNet();
    f.StepFrames(2);
    ASSERT_EQ(f.script().Count("init"), 1);
    const std::string name = Prefs::GetString(keys::nickname);
    ASSERT_EQ(name.rfind("玩家", 0), 0u) << name;
    // size() counts bytes, which is also how substr counts, so the cut falls right behind the
    // two-character prefix.
    const int n = std::stoi(name.substr(std::string("玩家").size()));
    EXPECT_GE(n, 100);
    EXPECT_LE(n, 998);
    const int id = Prefs::GetInt(keys::id);
    EXPECT_GE(id, 1000000);
    EXPECT_LT(id, 9999999);
    // The service signs in as the stored number.
    EXPECT_EQ(f.script().log.front().detail, std::to_string(id));
    // The second number must differ although the seed is the same, so it cannot come from the
    // seeded game generator alone.
    if (run == 0) firstId = std::to_string(id);
    else EXPECT_NE(std::to_string(id), firstId) << "two games of one seed would be one player";
  }
}

TEST(NetMain, TheRoomRequestGoesOutAfterTheFirstSecondAndASecondPressDoesNothing) {
  MatchFixture f;
  f.net().OutStartLinkNet();
  f.net().OutStartLinkNet();
  EXPECT_EQ(TextOf(f, f.net().matchText), NetMain::kCreating);
  EXPECT_TRUE(Shown(f.net().matchPanel));
  // 0.9 s and then 0.2 s more bracket the one-second wait from both sides.
  f.StepSeconds(0.9f);
  EXPECT_EQ(f.script().Count("match"), 0);
  f.StepSeconds(0.2f);
  EXPECT_EQ(f.script().Count("match"), 1);
  f.net().OutStartLinkNet();
  f.net().MatchRoom2();
  f.StepFrames(2);
  EXPECT_EQ(f.script().Count("match"), 1);
  EXPECT_EQ(f.script().Count("init"), 1);
}

TEST(NetMain, WaitingShowsTheDotsAndAsksToBeReady) {
  MatchFixture f;
  f.EnterRoom(BattleType::notsamescene);
  f.StepFrames(1);
  EXPECT_EQ(f.script().Count("status"), 1);
  EXPECT_TRUE(f.net().isReadyToBattle);
  EXPECT_TRUE(Shown(f.net().cancelMatchBtn));
  const std::string first = TextOf(f, f.net().matchText);
  f.StepSeconds(0.32f);
  EXPECT_NE(TextOf(f, f.net().matchText), first);
  EXPECT_EQ(TextOf(f, f.net().matchText).rfind(NetMain::kMatching, 0), 0u);
}

TEST(NetMain, AFullRoomStartsOnlyOnceBothAreOnlineAndReady) {
  MatchFixture f;
  f.EnterRoom(BattleType::notsamescene);
  f.SetRoom(true, false);
  f.StepSeconds(0.5f);
  EXPECT_EQ(f.net().phase(), NetMain::Phase::kWaiting);
  f.SetRoom(true, true);
  // SetRoom lists the own player first, so index 1 is the opponent, now ready but offline. SetRoom
  // rebuilds the list, so an edit like this has to come after it.
  f.script().room.players[1].networkState = 0;
  f.StepSeconds(0.5f);
  EXPECT_EQ(f.net().phase(), NetMain::Phase::kWaiting);
  f.script().room.players[1].networkState = 1;
  f.StepFrames(1);
  EXPECT_EQ(f.net().phase(), NetMain::Phase::kMatchFound);
  EXPECT_TRUE(Shown(f.net().matchOkObj));
  EXPECT_FALSE(Shown(f.net().pipeiTextObj));
  EXPECT_FALSE(Shown(f.net().cancelMatchBtn));
}

TEST(NetMain, TheBothPlayersMustBeListedAndNotTheSameOne) {
  MatchFixture f;
  f.EnterRoom(BattleType::notsamescene);
  // A full room without the own player in it does not start.
  f.SetRoom(true, true);
  f.script().room.players[0].id = "3000003";
  f.StepSeconds(0.5f);
  EXPECT_EQ(f.net().phase(), NetMain::Phase::kWaiting);
  // One player listed twice: the room is left and the panel closes.
  f.script().room.players[0].id = MatchFixture::kOpponent;
  f.StepFrames(2);
  EXPECT_EQ(f.net().phase(), NetMain::Phase::kIdle);
  EXPECT_EQ(f.script().Count("leave"), 1);
  EXPECT_FALSE(Shown(f.net().matchPanel));
}

TEST(NetMain, TheOpponentsNameIsTheOtherEntryShownAsPlainText) {
  for (bool opponentFirst : {false, true}) {
    MatchFixture f;
    f.EnterRoom(BattleType::notsamescene);
    f.SetRoom(true, true, opponentFirst);
    f.StepFrames(2);
    ASSERT_EQ(f.net().phase(), NetMain::Phase::kMatchFound);
    EXPECT_EQ(TextOf(f, f.net().enemyIdText), "对手<b>x</b>");
    // With rich text off, the markup in the opponent's name is shown as typed instead of styling
    // the label.
    EXPECT_FALSE(f.net().enemyIdText.Get()->richText);
    EXPECT_EQ(TextOf(f, f.net().myidText), Prefs::GetString(keys::nickname));
  }
}

TEST(NetMain, TheMatchStartsTwoPointEightSecondsAfterItWasFound) {
  MatchFixture f;
  f.EnterRoom(BattleType::notsamescene);
  f.SetRoom(true, true);
  f.StepFrames(2);
  ASSERT_EQ(f.net().phase(), NetMain::Phase::kMatchFound);
  // The time is read after whole frames, not at the instant of the find, hence the 0.05 s
  // tolerance below.
  const double found = f.world().clock().time;
  ASSERT_TRUE(f.StepUntil([&] { return f.script().Count("start") == 1; }, 4.0f));
  EXPECT_NEAR(f.world().clock().time - found, NetMain::kMatchOkSeconds, 0.05);
  EXPECT_TRUE(f.gm().matchMode);
  EXPECT_FALSE(Shown(f.net().matchPanel));
}

TEST(NetMain, AnOpponentGoneBeforeTheStartMeansAnotherMatch) {
  MatchFixture f;
  f.EnterRoom(BattleType::notsamescene);
  f.SetRoom(true, true);
  f.StepFrames(2);
  ASSERT_EQ(f.net().phase(), NetMain::Phase::kMatchFound);
  f.script().room.players.pop_back();
  f.script().left(MatchFixture::kOpponent);
  f.StepFrames(2);
  EXPECT_EQ(f.script().Count("leave"), 1);
  // The count of two includes the first request, so exactly one new one went out, without the
  // opening second's wait.
  EXPECT_EQ(f.script().Count("match"), 2);
  EXPECT_EQ(f.script().Count("start"), 0);
  EXPECT_FALSE(f.gm().matchMode);
}

TEST(NetMain, RepliesForARoomAlreadyLeftChangeNothing) {
  MatchFixture f;
  // Holds the replies until Answer is called, so the test can let one arrive after the room was
  // left.
  f.script().answerAtOnce = false;
  f.net().OutStartLinkNet();
  f.StepFrames(2);
  f.script().Answer("init");
  f.StepSeconds(1.1f);
  ASSERT_TRUE(f.script().Answer("match"));
  f.StepFrames(2);
  ASSERT_EQ(f.net().phase(), NetMain::Phase::kWaiting);
  f.net().LeaveRoom();  // the cancel control
  f.script().Answer("status");  // the ready reply comes late
  f.StepFrames(2);
  EXPECT_FALSE(f.net().isReadyToBattle);
  // A full and ready room would start a match if the session still watched it; it has to stay
  // idle.
  f.SetRoom(true, true);
  f.StepSeconds(0.5f);
  EXPECT_EQ(f.net().phase(), NetMain::Phase::kIdle);
  // A room found after the player cancelled the request is left at once.
  f.net().OutStartLinkNet();
  f.StepFrames(1);
  f.net().LeaveRoom();
  // Counted after the cancel, so a leave sent by the cancel itself is not mistaken for the one
  // that gives back the late room.
  const int leaves = f.script().Count("leave");
  f.script().Answer("match");
  f.StepFrames(2);
  EXPECT_EQ(f.script().Count("leave"), leaves + 1);
  EXPECT_EQ(f.net().phase(), NetMain::Phase::kIdle);
}

TEST(NetMain, AFailedReadyRequestIsAskedAgainEverySecond) {
  MatchFixture f;
  f.script().answerAtOnce = false;
  f.net().OutStartLinkNet();
  f.StepFrames(1);
  f.script().Answer("init");
  f.StepSeconds(1.1f);
  f.script().Answer("match");
  f.StepFrames(2);
  ASSERT_EQ(f.script().Count("status"), 1);
  // A non-zero code is a refusal. The session waits a second before asking again, which 0.9 s and
  // another 0.2 s bracket.
  f.script().Answer("status", 14);
  f.StepSeconds(0.9f);
  EXPECT_EQ(f.script().Count("status"), 1);
  f.StepSeconds(0.2f);
  EXPECT_EQ(f.script().Count("status"), 2);
  f.script().Answer("status", 0);
  f.StepFrames(2);
  EXPECT_TRUE(f.net().isReadyToBattle);
}

TEST(NetMain, FailuresShowTheFailureTextAndTheNextPressTriesAgain) {
  // The sign-in refused; then the room request refused.
  MatchFixture f;
  f.script().answerAtOnce = false;
  f.net().OutStartLinkNet();
  f.StepFrames(1);
  f.script().Answer("init", 4);
  f.StepFrames(2);
  EXPECT_EQ(TextOf(f, f.net().matchText), NetMain::kFailed);
  EXPECT_TRUE(f.net().netError);
  // The failed sign-in leaves firstInit unset, and the next press signs in again instead of going
  // straight to the room request.
  EXPECT_FALSE(f.net().firstInit);
  f.net().OutStartLinkNet();
  f.StepFrames(1);
  EXPECT_EQ(f.script().Count("init"), 2);
  f.script().Answer("init", 0);
  f.StepSeconds(1.1f);
  ASSERT_EQ(f.script().Count("match"), 1);
  f.script().Answer("match", 12);
  f.StepFrames(2);
  EXPECT_EQ(TextOf(f, f.net().matchText), NetMain::kFailed);
  EXPECT_FALSE(f.net().right);
  f.net().OutStartLinkNet();
  f.StepFrames(1);
  EXPECT_EQ(f.script().Count("match"), 2);
}

TEST(NetMain, TheSameSceneEntryInitialisesWhenNeeded) {
  MatchFixture f;
  f.net().MatchRoom2();
  f.StepSeconds(1.1f);
  EXPECT_EQ(f.script().Count("init"), 1);
  ASSERT_EQ(f.script().Count("match"), 1);
  // The script answers at once, so the ready request may already follow the room request in the
  // log; then the room request is the entry before the last.
  EXPECT_EQ(f.script().log.back().op == "status" ? f.script().log[f.script().log.size() - 2].detail
                                                  : f.script().log.back().detail,
            NetMain::kRoomTypeSame);
}

TEST(NetMain, TheOpponentLeavingWinsUnlessTheOwnLossCameFirst) {
  for (bool lostFirst : {false, true}) {
    MatchFixture f;
    f.ReachMatch(BattleType::notsamescene);
    // Setting the own loss first decides the match; the opponent leaving afterwards must not turn
    // it into a win.
    if (lostFirst) f.gm().lose = true;
    f.script().room.players.pop_back();
    f.script().left(MatchFixture::kOpponent);
    f.StepFrames(2);
    EXPECT_EQ(f.gm().enemylose, !lostFirst);
    EXPECT_EQ(f.gm().enemyquit, !lostFirst);
  }
}

TEST(NetMain, PausingTheAppSetsTheQuitFlagEvenOutsideAMatch) {
  MatchFixture f;
  f.world().SetApplicationPaused(true);
  f.world().SetApplicationPaused(false);
  // The flag outlives the resume, and starting a game is what clears it, so an old pause does not
  // count against a new game.
  EXPECT_TRUE(f.gm().selfquit);
  f.StartEndless();
  EXPECT_FALSE(f.gm().selfquit);
}

TEST(NetMain, TheServiceLostMidMatchIsTheQuitLoss) {
  MatchFixture f;
  f.ReachMatch(BattleType::notsamescene);
  f.StepSeconds(1.0f);
  f.script().lost(101);
  f.StepFrames(2);
  EXPECT_TRUE(f.gm().matchgameOver || f.gm().losePanel.Get()->activeSelf());
  // The reason reads that the player quit the match: losing the service counts as leaving it.
  EXPECT_EQ(f.score().result().reason, "你主动退出了比赛~");
}

TEST(NetMain, FramesBeforeTheOwnStartAreKeptAndABurstSendsOneTextAGameFrame) {
  MatchFixture f;
  f.EnterRoom(BattleType::notsamescene);
  f.SetRoom(true, true);
  f.StepFrames(2);
  ASSERT_EQ(f.net().phase(), NetMain::Phase::kMatchFound);
  // The opponent began first: its texts arrive during the presentation.
  f.script().Frame(1, {{MatchFixture::kOpponent, "30,0"}});
  f.script().Frame(2, {{MatchFixture::kOpponent, "40,0"}});
  ASSERT_TRUE(f.StepUntil([&] { return f.net().phase() == NetMain::Phase::kPlaying; }, 4.0f));
  f.StepFrames(1);
  // The texts that came early still count: the score is that of the later one, 40.
  EXPECT_EQ(f.gm().currentEnemySorce, 40);
  // Twenty frames at once, as after a reconnect: every one applied in order, one text sent.
  const std::size_t before = f.script().Sent().size();
  for (std::uint64_t id = 3; id < 23; ++id) {
    f.script().Frame(id, {{MatchFixture::kOpponent, std::to_string(id * 10) + ",0"}});
  }
  f.StepFrames(1);
  // Ids 3 to 22 make twenty frames, and the last carries 22 * 10 = 220.
  EXPECT_EQ(f.gm().currentEnemySorce, 220);
  // One text answers the whole burst, since sending is per game frame and not per service frame.
  EXPECT_EQ(f.script().Sent().size(), before + 1);
  f.StepFrames(1);
  EXPECT_EQ(f.script().Sent().size(), before + 1) << "nothing to answer in a frame without frames";
}

TEST(NetMain, AFailingActionIsLoggedAndDroppedAndTheRestRun) {
  MatchFixture f;
  int ran = 0;
  f.net().AddAction([&] { ++ran; });
  f.net().AddAction([] { throw std::runtime_error("broken"); });
  f.net().AddAction([&] { ++ran; });
  f.StepFrames(1);
  f.StepFrames(1);
  // Both counting actions ran around the failing one, and the empty list shows that it is not kept
  // for another try.
  EXPECT_EQ(ran, 2);
  EXPECT_TRUE(f.net().actionList.empty());
}

TEST(BattleIdentity, GameIdAndKeyAreCheckedAndTheKeyIsNeverInAMessage) {
  const std::string key(40, 'a');
  std::string error;
  EXPECT_TRUE(BattleIdentity::Parse("abc-1a2b3c4d:" + key, error));
  // Each entry breaks one rule of the form: three characters, a dash, eight more, a colon and 40
  // for the key, without capitals. The last two are one character too long and one too short.
  for (const std::string& bad : {std::string("abc-1a2b3c4d:"), "abc-1a2b3c4d" + key, "ab-1a2b3c4d:" + key, "Abc-1a2b3c4d:" + key,
                                "abc_1a2b3c4d:" + key, "abc-1a2b3c4D:" + key, "abc-1a2b3c4:" + key,
                                "abc-1a2b3c4d:" + key + "0", "abc-1a2b3c4d:" + key.substr(1)}) {
    EXPECT_FALSE(BattleIdentity::Parse(bad, error)) << bad;
  }
  // Forty characters as required with only the last one not allowed, so the refusal comes from the
  // content; the error may name the game id but must not repeat the key.
  const std::string secret = "0123456789abcdef0123456789abcdef0123456G";
  EXPECT_FALSE(BattleIdentity::Parse("abc-1a2b3c4d:" + secret, error));
  EXPECT_EQ(error.find(secret), std::string::npos);
  EXPECT_NE(error.find("abc-1a2b3c4d"), std::string::npos);
}

TEST(ServiceFinder, ThePortOfAnAddress) {
  EXPECT_EQ(ServiceFinder::PortOf("127.0.0.1:7450"), 7450);
  EXPECT_EQ(ServiceFinder::PortOf("ws://example.org:80/x"), 80);
  // The colons inside the brackets belong to the IPv6 address; only the one after them leads to
  // the port.
  EXPECT_EQ(ServiceFinder::PortOf("[::1]:9"), 9);
  // 0 and 65536 lie just outside the port range of 1 to 65535, and a sign or trailing letter shows
  // that the port must be digits to the end.
  for (const char* bad : {"127.0.0.1", "host:", "host:0", "host:65536", "host:+80", "host:80x"}) {
    EXPECT_FALSE(ServiceFinder::PortOf(bad)) << bad;
  }
}

TEST(NetMain, NamesAreShortAndWithoutControlCharacters) {
  EXPECT_EQ(NetMain::ShownName("玩家123"), "玩家123");
  EXPECT_EQ(NetMain::ShownName("<color=red>x</color>"), "<color=red>x");  // twelve characters, markup kept
  EXPECT_EQ(NetMain::ShownName("a\nb\tc"), "abc");
  // The bytes 0xff and 0xfe never occur in valid UTF-8; they are dropped and the readable part
  // stays.
  EXPECT_EQ(NetMain::ShownName(std::string("ok\xff\xfe", 4)), "ok");
}

}  // namespace
}  // namespace game::test
