// The pieces both ends share: the signed identity, the nonce memory, request parsing and the JSON forms of
// rooms and frames; and the client's frame ordering.
#include "battle/client/FrameOrderer.h"
#include "battle/client/WebSocketLink.h"
#include "battle/protocol/Frame.h"
#include "battle/protocol/Identity.h"
#include "battle/protocol/JsonField.h"
#include "battle/protocol/JsonText.h"
#include "battle/protocol/Messages.h"
#include "battle/protocol/NonceCache.h"
#include "battle/protocol/PlainMessages.h"
#include "battle/protocol/Request.h"
#include "battle/protocol/RoomInfo.h"

#include <gtest/gtest.h>

namespace battle {
namespace {

const std::string kKey = "0123456789abcdef0123456789abcdef01234567";

TEST(BattleIdentity, SignatureCoversEveryFieldAndTheKey) {
  Identity id = Identity::Make("abc-12345678", "1234567", kKey, 1700000000);
  EXPECT_TRUE(IsValidNonce(id.nonce));
  EXPECT_TRUE(IsValidSign(id.sign));
  EXPECT_TRUE(id.SignatureMatches(kKey));
  EXPECT_FALSE(id.SignatureMatches("1123456789abcdef0123456789abcdef01234567"));
  // Each change is made to a fresh copy and touches one field, so every field is shown to matter
  // by itself. The nonce and signature changes first look at the character there and pick a
  // different one; a fixed letter would sometimes leave the value as it was. The last puts in a
  // signature of the wrong length.
  for (auto change : std::vector<std::function<void(Identity&)>>{
           [](Identity& i) { i.gameId = "abd-12345678"; }, [](Identity& i) { i.openId = "1234568"; },
           [](Identity& i) { i.time += 1; }, [](Identity& i) { i.nonce[0] = i.nonce[0] == 'a' ? 'b' : 'a'; },
           [](Identity& i) { i.sign[5] = i.sign[5] == '0' ? '1' : '0'; }, [](Identity& i) { i.sign = "short"; }}) {
    Identity t = id;
    change(t);
    EXPECT_FALSE(t.SignatureMatches(kKey));
  }
  // The HMAC itself: RFC 4231 test case 2.
  EXPECT_EQ(HmacSha256Hex("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(BattleIdentity, FormatChecks) {
  EXPECT_TRUE(IsValidGameId("abc-1a2b3c4d"));
  // Each departs from the form in one place: empty, seven characters after the hyphen, capitals in
  // front, an underscore, a digit in front, a capital at the end.
  for (const char* bad : {"", "abc-1a2b3c4", "ABC-12345678", "abc_12345678", "ab1-12345678", "abc-1234567A"})
    EXPECT_FALSE(IsValidGameId(bad)) << bad;
  EXPECT_TRUE(IsValidSecretKey(kKey));
  EXPECT_FALSE(IsValidSecretKey(kKey.substr(1)));
  EXPECT_FALSE(IsValidSecretKey("0123456789ABCDEF0123456789abcdef01234567"));
  EXPECT_TRUE(IsValidOpenId("1234567"));
  for (const char* bad : {"", "a b", "a\nb", "é"}) EXPECT_FALSE(IsValidOpenId(bad)) << bad;
  EXPECT_FALSE(IsValidOpenId(std::string(65, 'a')));
}

TEST(BattleNonceCache, RefusesReplaysUntilTheWindowHasPassedAndStaysBounded) {
  // A window of 300 seconds and room for 3 nonces. Use takes the nonce, its signing time and the
  // present time. At 1200 the nonce signed at 1000 is 200 seconds old and still a replay.
  NonceCache cache(300, 3);
  EXPECT_EQ(cache.Use("a", 1000, 1000), NonceCache::Result::kAccepted);
  EXPECT_EQ(cache.Use("a", 1000, 1200), NonceCache::Result::kReplayed);
  EXPECT_EQ(cache.Use("b", 1000, 1000), NonceCache::Result::kAccepted);
  EXPECT_EQ(cache.Use("c", 1000, 1000), NonceCache::Result::kAccepted);
  EXPECT_EQ(cache.Use("d", 1000, 1000), NonceCache::Result::kFull);  // never forgets a live nonce
  // Once the signing time is out of the window, the login is refused as stale anyway; the entry may go.
  EXPECT_EQ(cache.Use("d", 1400, 1400), NonceCache::Result::kAccepted);
  // At 1400 the three nonces signed at 1000 were 400 seconds old, past the window of 300, so all
  // were dropped and d alone remains. Refusing when full, instead of dropping the oldest, is what
  // keeps a live nonce from being used again.
  EXPECT_EQ(cache.Size(), 1u);
}

TEST(BattleRequest, EnvelopeIsChecked) {
  struct Case {
    const char* text;
    bool ok;
  };
  // The largest id accepted is 2 to the power 53, up to which a double holds every whole number
  // exactly; one more is refused. The last text has a byte that is not UTF-8, which must give an
  // error and not an exception.
  for (const Case& c : std::vector<Case>{{R"({"id":1,"op":"ping"})", true},
                                         {R"({"id":9007199254740992,"op":"ping"})", true},
                                         {R"({"id":9007199254740993,"op":"ping"})", false},
                                         {R"({"id":0,"op":"ping"})", false},
                                         {R"({"id":1.5,"op":"ping"})", false},
                                         {R"({"id":"1","op":"ping"})", false},
                                         {R"({"id":1,"op":7})", false},
                                         {R"({"id":1})", false},
                                         {R"("text")", false},
                                         {"", false},
                                         {"{\"id\":1,\"op\":\"\xff\"}", false}}) {
    std::string error;
    EXPECT_EQ(Request::Parse(c.text, error).has_value(), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(BattleRequest, ANameThatIsNotUtf8IsSentWithReplacementsNotAThrow) {
  std::string text;
  // By default the JSON library throws when it writes a string that is not UTF-8. Here each of the
  // two bad bytes becomes one U+FFFD, the three bytes ef bf bd, and the good characters after them
  // stay.
  ASSERT_NO_THROW(text = battle::RequestText(7, "matchRoom", nlohmann::json{{"name", std::string("\xff\xfe玩家")}}));
  const auto parsed = nlohmann::json::parse(text);
  EXPECT_EQ(parsed["op"], "matchRoom");
  EXPECT_EQ(parsed["name"], "\xEF\xBF\xBD\xEF\xBF\xBD玩家");
}

TEST(BattleRequest, FieldReaderKeepsTheFirstProblem) {
  auto j = nlohmann::json::parse(R"({"name":"abc","n":5,"big":18446744073709551615,"flag":true,"neg":-1})");
  FieldReader f(j);
  // The limits are inclusive: three characters pass a limit of 3, and 5 passes a range of 1 to 5.
  // A missing field with a default gives that default and is no problem.
  EXPECT_EQ(f.String("name", 3), "abc");
  EXPECT_EQ(f.Int("n", 1, 5), 5);
  EXPECT_EQ(f.UInt64("big"), 18446744073709551615ull);
  EXPECT_TRUE(f.Bool("flag", false));
  EXPECT_EQ(f.Int("missing", 0, 9, 4), 4);
  EXPECT_TRUE(f.Ok());
  // From here on reads fail. Each gives an empty or zero value, so the caller can go on reading
  // and check Ok once at the end; the error still names the first field, although neg failed after
  // it.
  EXPECT_EQ(f.String("name", 2), "");
  EXPECT_EQ(f.Int("neg", 0, 9), 0);
  EXPECT_FALSE(f.Ok());
  EXPECT_NE(f.Error().find("name"), std::string::npos);
}

// What the client reads from a reply or event: a field of another type than it should be gives the
// fallback, never an exception (a reply whose "code" was an object ended the game).
TEST(BattleJsonField, AFieldOfTheWrongTypeGivesTheFallback) {
  struct Case {
    const char* message;
    std::string text;
    int code;
    uint64_t first;
  };
  // The numbers sit at the edges of int: 4294967296 is 2 to the power 32 and would become 0 if cut
  // to 32 bits, -2147483648 is the smallest int and passes, one less gives the fallback. The last
  // two messages are not objects, and looking up a field in them must not throw either.
  const Case cases[] = {
      {R"({"text":"ok","code":13,"first":9})", "ok", 13, 9},
      {R"({"text":17,"code":{"a":1},"first":"9"})", "-", -7, 5},
      {R"({"text":["x"],"code":"13","first":-1})", "-", -7, 5},
      {R"({"text":null,"code":4294967296,"first":1.5})", "-", -7, 5},
      {R"({"code":-2147483648,"first":18446744073709551615})", "-", -2147483648, 18446744073709551615ull},
      {R"({"code":-2147483649})", "-", -7, 5},
      {R"([1,2,3])", "-", -7, 5},
      {R"("code")", "-", -7, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const auto j = nlohmann::json::parse(c.message);
    EXPECT_EQ(StringField(j, "text", "-"), c.text);
    EXPECT_EQ(IntField(j, "code", -7), c.code);
    EXPECT_EQ(UnsignedField(j, "first", 5), c.first);
  }
}

TEST(BattleWire, RoomAndFrameSurviveTheirJsonForm) {
  RoomInfo r;
  r.roomId = "r1";
  r.roomType = "BattleSameScene";
  r.maxPlayers = 2;
  r.frameSyncing = true;
  r.frameId = 42;
  r.players = {{"1000001", "玩家100", 1, "t", 0, 1}, {"1000002", "玩家101", 18446744073709551615ull, "", 1, 0}};
  RoomInfo back;
  ASSERT_TRUE(FromJson(nlohmann::json::parse(ToJson(r).dump()), back));
  EXPECT_EQ(back.players.size(), 2u);
  EXPECT_EQ(back.players[1].customStatus, 18446744073709551615ull);
  EXPECT_EQ(back.Find("1000001")->name, "玩家100");
  EXPECT_EQ(back.frameId, 42u);

  Frame f{7, 123456789, {{"1000001", "10,0,0|0|"}, {"1000002", "a\"b\\c"}}};
  Frame fb;
  ASSERT_TRUE(FromJson(nlohmann::json::parse(ToJson(f).dump()), fb));
  EXPECT_EQ(fb.items[1].data, "a\"b\\c");

  for (const char* bad : {R"({"id":-1,"time":0,"items":[]})", R"({"id":1,"time":0,"items":[{"playerId":1}]})",
                          R"({"id":1,"items":[]})", "[]"})
    EXPECT_FALSE(FromJson(nlohmann::json::parse(bad), fb)) << bad;
}

TEST(BattleAddress, FormsOfTheServiceAddress) {
  ServiceAddress a;
  ASSERT_TRUE(ServiceAddress::Parse("127.0.0.1:7450", a));
  EXPECT_EQ(a.host, "127.0.0.1");
  EXPECT_EQ(a.port, "7450");
  EXPECT_FALSE(a.tls);
  ASSERT_TRUE(ServiceAddress::Parse("wss://battle.example:8443/ws", a));
  EXPECT_TRUE(a.tls);
  EXPECT_EQ(a.path, "/ws");
  ASSERT_TRUE(ServiceAddress::Parse("ws://[::1]:9", a));
  EXPECT_EQ(a.host, "::1");
  for (const char* bad : {"", ":80", "host:", "host:port", "host:99999", "host:123456"})
    EXPECT_FALSE(ServiceAddress::Parse(bad, a)) << bad;
}

Frame F(uint64_t id) { return Frame{id, 0, {}}; }

std::vector<uint64_t> Ids(const std::vector<Frame>& frames) {
  std::vector<uint64_t> ids;
  for (const auto& f : frames) ids.push_back(f.id);
  return ids;
}

TEST(BattleFrameOrderer, DeliversOnceInOrderAndNamesTheGap) {
  FrameOrderer o;
  EXPECT_EQ(Ids(o.Add(F(1))), (std::vector<uint64_t>{1}));
  EXPECT_TRUE(o.Add(F(1)).empty());  // duplicate
  EXPECT_TRUE(o.Add(F(4)).empty());  // after a gap: waits
  EXPECT_TRUE(o.Add(F(5)).empty());
  ASSERT_TRUE(o.Gap());
  // The gap is a pair of first and last missing id, both included: 1 has been delivered and 4 is
  // waiting, so 2 to 3 are missing.
  EXPECT_EQ(*o.Gap(), std::make_pair(uint64_t{2}, uint64_t{3}));
  EXPECT_TRUE(o.Add(F(3)).empty());
  EXPECT_EQ(Ids(o.Add(F(2))), (std::vector<uint64_t>{2, 3, 4, 5}));
  EXPECT_FALSE(o.Gap());

  // After a reconnect the server's frame id tells of frames that were missed with nothing buffered.
  o.SawServerFrame(9);
  // The last delivered frame is 5 and the server has reached 9, so 9 itself is missing too. Once
  // 12 is buffered the gap ends at 11, just before it.
  EXPECT_EQ(*o.Gap(), std::make_pair(uint64_t{6}, uint64_t{9}));

  // Frames the server no longer keeps are skipped; what is buffered behind them goes out.
  EXPECT_TRUE(o.Add(F(12)).empty());
  EXPECT_EQ(*o.Gap(), std::make_pair(uint64_t{6}, uint64_t{11}));
  // SkipTo names the next frame to expect, not the last to give up: after SkipTo(8) the gap starts
  // at 8. SkipTo(12) meets the buffered 12 and delivers it.
  EXPECT_TRUE(o.SkipTo(8).empty());
  EXPECT_EQ(*o.Gap(), std::make_pair(uint64_t{8}, uint64_t{11}));
  EXPECT_EQ(Ids(o.SkipTo(12)), (std::vector<uint64_t>{12}));
  EXPECT_EQ(o.LastDelivered(), 12u);

  o.Reset();
  // Without the reset frame 1 would be dropped as a duplicate, since 12 was the last delivered.
  EXPECT_EQ(Ids(o.Add(F(1))), (std::vector<uint64_t>{1}));
}

// Frame texts are written into messages without a JSON tree; whatever the text, the message must read
// back as the same text (bytes that are not UTF-8 come back as U+FFFD).
TEST(BattleWire, FrameTextsWrittenDirectlyReadBackUnchanged) {
  struct Case {
    std::string in, out;
  };
  // The NUL case gives its length, as a plain literal would end at the NUL. The bad byte is split
  // from the word after it because b is a hex digit and would join the escape. Each byte of a
  // broken sequence gets its own U+FFFD, so the three bytes of the surrogate give three.
  const Case cases[] = {
      {"120,0,0|14|2#abc#1.00^0.50^-30.00=", "120,0,0|14|2#abc#1.00^0.50^-30.00="},
      {"", ""},
      {"q\"b\\s/\b\f\n\r\t\x01\x1f\x7f", "q\"b\\s/\b\f\n\r\t\x01\x1f\x7f"},
      {"玩家😀é", "玩家😀é"},
      {std::string("nul\0x", 5), std::string("nul\0x", 5)},
      {"bad\xff" "byte", "bad\xEF\xBF\xBD" "byte"},
      {"cut\xE7\x8E", "cut\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"overlong\xC0\xAF", "overlong\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate\xED\xA0\x80", "surrogate\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    std::string text;
    AppendJsonString(text, c.in);
    auto j = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(j.is_string()) << text;
    EXPECT_EQ(j.get<std::string>(), c.out) << text;
  }
}

// The plain readers take the two frequent messages in the form this system writes them; whatever they
// accept must read the same as through the JSON parser, and any other form is left to that parser.
TEST(BattleWire, PlainReadersAgreeWithTheJsonParserOrDecline) {
  struct Case {
    const char* text;
    bool plain;
  };
  // Declining is not refusing. The text with an escape, the one with Chinese characters and those
  // with extra spaces are valid JSON that the full parser can read; 07 and the cut-off text are
  // not.
  const Case sends[] = {
      {R"({"id":7,"op":"sendFrame","data":"120,0,0|14|2#abc#1.00^0.50^-30.00="})", true},
      {R"({"id":9007199254740992,"op":"sendFrame","data":""})", true},
      {R"({"id":9007199254740993,"op":"sendFrame","data":"x"})", false},  // over 2^53
      {R"({"id":0,"op":"sendFrame","data":"x"})", false},
      {R"({"id":07,"op":"sendFrame","data":"x"})", false},
      {R"({"id":7,"op":"sendFrame","data":"a\"b"})", false},  // escapes go to the parser
      {R"({"id":7,"op":"sendFrame","data":"玩家"})", false},
      {R"({"id":7,"op":"sendFrame","data":"x"} )", false},
      {R"({"id":7, "op":"sendFrame","data":"x"})", false},
      {R"({"id":7,"op":"sendFrame","data":"x","data":"y"})", false},
      {R"({"id":7,"op":"sendFrame","data":"x")", false},
      {R"({"id":7,"op":"sendFrame","data":1})", false},
  };
  for (const auto& c : sends) {
    uint64_t id = 0;
    std::string_view data;
    ASSERT_EQ(ReadPlainSendFrame(c.text, id, data), c.plain) << c.text;
    std::string error;
    // Parse runs for declined texts too, where it has to return without throwing. For accepted
    // ones plainFrame must be set, which shows that Parse took the short way, and its id must
    // agree.
    auto req = Request::Parse(c.text, error);
    if (!c.plain) continue;
    auto j = nlohmann::json::parse(c.text);
    EXPECT_EQ(id, j["id"].get<uint64_t>()) << c.text;
    EXPECT_EQ(std::string(data), j["data"].get<std::string>()) << c.text;
    ASSERT_TRUE(req && req->plainFrame) << c.text;
    EXPECT_EQ(req->op, "sendFrame");
    EXPECT_EQ(req->id, id);
  }

  // A negative time is read, but -0 is declined, as are a fraction, a comma before the closing
  // bracket and a character after the end.
  const Case frames[] = {
      {R"({"event":"frame","frame":{"id":3,"time":1766440000123456,"items":[]}})", true},
      {R"({"event":"frame","frame":{"id":3,"time":-5,"items":[{"playerId":"1000001","data":"1,0,0|0|"},{"playerId":"1000002","data":""}]}})", true},
      {R"({"event":"frame","frame":{"id":3,"time":5,"items":[{"playerId":"1000001","data":"a\\b"}]}})", false},
      {R"({"event":"frame","frame":{"id":3,"time":5,"items":[{"playerId":"1000001","data":"x"},]}})", false},
      {R"({"event":"frame","frame":{"id":3,"time":-0,"items":[]}})", false},
      {R"({"event":"frame","frame":{"id":3,"time":5,"items":[]}}x)", false},
      {R"({"event":"frame","frame":{"id":3,"time":5.5,"items":[]}})", false},
  };
  for (const auto& c : frames) {
    Frame plain, parsed;
    ASSERT_EQ(ReadPlainFrameEvent(c.text, plain), c.plain) << c.text;
    if (!c.plain) continue;
    ASSERT_TRUE(FromJson(nlohmann::json::parse(c.text)["frame"], parsed)) << c.text;
    EXPECT_EQ(plain.id, parsed.id);
    EXPECT_EQ(plain.time, parsed.time);
    ASSERT_EQ(plain.items.size(), parsed.items.size());
    for (size_t i = 0; i < plain.items.size(); ++i) {
      EXPECT_EQ(plain.items[i].playerId, parsed.items[i].playerId);
      EXPECT_EQ(plain.items[i].data, parsed.items[i].data);
    }
  }
}

}  // namespace
}  // namespace battle
