// What the open internet may send: forged, replayed or stale logins, garbage, unknown operations, huge
// messages and floods. Each gets an error reply or a close, is logged, and the rooms of everyone else go
// on being served.
#include "BattlePlayer.h"

#include "battle/client/ServiceProbe.h"
#include "battle/server/EmbeddedServer.h"

#include <gtest/gtest.h>

namespace battle::test {
namespace {

using nlohmann::json;

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Writes the login message by hand from whatever the identity holds, without signing again. A
// field changed after Identity::Make therefore goes out with the old signature, which is how the
// forged and malformed cases are built.
std::string LoginText(const Identity& id, int requestId = 1) {
  return json{{"id", requestId},          {"op", "login"},      {"gameId", id.gameId}, {"openId", id.openId},
              {"time", id.time}, {"nonce", id.nonce}, {"sign", id.sign}}.dump();
}

// Gives -1 when no reply came and -2 when the reply is not a JSON object or has no code, so a
// failed comparison tells the two apart. The false passed to parse turns a syntax error into a
// discarded value instead of an exception.
int CodeOf(const std::optional<std::string>& reply) {
  if (!reply) return -1;
  auto j = json::parse(*reply, nullptr, false);
  return j.is_object() ? j.value("code", -2) : -2;
}

TEST(BattleHostile, EachBadInputIsRefusedLoggedAndOtherRoomsGoOn) {
  LogCapture log;
  TestServer server([](ServerSettings& s) {
    s.requestsPerSecond = 20;
    s.maxMessageBytes = 4096;
    s.maxFrameDataBytes = 1024;
  });
  Player alice(server, "9000001"), bob(server, "9000002");
  alice.Match();
  bob.Match();
  ASSERT_EQ(Await([&](auto d) { alice.client.StartFrameSync(d); }), kOk);
  ASSERT_TRUE(WaitFor([&] { return bob.FrameCount() >= 3; }));

  const uint16_t port = server.server->Port();
  const std::string& game = server.key.gameId;
  const std::string& key = server.key.secretKey;

  struct LoginCase {
    const char* what;
    Identity id;
    int code;
    const char* logged;
  };
  Identity forged = Identity::Make(game, "9000003", key, Now());
  forged.openId = "9000004";  // signed for someone else
  Identity wrongKey = Identity::Make(game, "9000003", std::string(40, 'f'), Now());
  Identity stale = Identity::Make(game, "9000003", key, Now() - 3600);
  Identity future = Identity::Make(game, "9000003", key, Now() + 3600);
  Identity otherGame = Identity::Make("zzz-00000000", "9000003", key, Now());
  Identity malformed = Identity::Make(game, "9000003", key, Now());
  // This also spoils the signature, yet the expected code is kInvalidParameter and not
  // kBadSignature: the form of the identity has to be checked before its signature.
  malformed.openId = "bad id\nwith newline";
  Identity fine = Identity::Make(game, "9000003", key, Now());
  // The order of the last two rows matters. Both send the same identity with the same nonce: the
  // first is accepted and its nonce remembered, and the second is refused because of that.
  std::vector<LoginCase> cases = {
      {"forged open id", forged, kBadSignature, "bad signature"},
      {"wrong key", wrongKey, kBadSignature, "bad signature"},
      {"stale time", stale, kStaleTime, "stale time"},
      {"time in the future", future, kStaleTime, "stale time"},
      {"unknown game", otherGame, kUnknownGame, "unknown game"},
      {"malformed identity", malformed, kInvalidParameter, "malformed identity"},
      {"first use", fine, kOk, ""},
      {"replayed nonce", fine, kReplayedNonce, "replayed nonce"},
  };
  for (const auto& c : cases) {
    // A new connection for each row. After the accepted login a second one on the same socket
    // would be answered with kAlreadyLoggedIn, and the nonce check would not show.
    RawSocket raw(port);
    raw.Send(LoginText(c.id));
    EXPECT_EQ(CodeOf(raw.Read()), c.code) << c.what;
    // An empty text marks the row that is accepted and has no refusal to look for. For the others
    // the log is read without waiting, so the server has to log before it replies.
    if (*c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.what;
    }
  }

  struct MessageCase {
    const char* what;
    std::string text;
    int code;
  };
  // The nested text is 2000 bytes, under the limit of 4096, so the parser has to cope with it and
  // not the size check. The matchRoom row is a well-formed request, which is why it gets
  // kNotLoggedIn and not kBadMessage.
  std::vector<MessageCase> messages = {
      {"not JSON", "{not json", kBadMessage},
      {"not an object", "[1,2,3]", kBadMessage},
      {"no id", R"({"op":"ping"})", kBadMessage},
      {"negative id", R"({"id":-4,"op":"ping"})", kBadMessage},
      {"before login", R"({"id":7,"op":"matchRoom","roomType":"Battle"})", kNotLoggedIn},
      {"deeply nested", std::string(1000, '[') + std::string(1000, ']'), kBadMessage},
  };
  {
    RawSocket raw(port);
    for (const auto& m : messages) {
      raw.Send(m.text);
      EXPECT_EQ(CodeOf(raw.Read()), m.code) << m.what;
    }
    EXPECT_TRUE(log.Contains("not JSON"));
  }

  // Logged in, a client still cannot send unknown operations, wrong field types or oversized texts.
  {
    RawSocket raw(port);
    raw.Send(LoginText(Identity::Make(game, "9000005", key, Now())));
    ASSERT_EQ(CodeOf(raw.Read()), kOk);
    // A status of the wrong type gives kBadMessage although the player has no room, while a status
    // of 1 gets as far as kNotInRoom: fields are checked first. The last login has a fresh nonce
    // and a good signature, which leaves the existing login as the reason to refuse it.
    std::vector<MessageCase> afterLogin = {
        {"unknown operation", R"({"id":2,"op":"explode"})", kUnknownOperation},
        {"status of the wrong type", R"({"id":3,"op":"changeCustomStatus","status":"ready"})", kBadMessage},
        {"not in a room", R"({"id":4,"op":"changeCustomStatus","status":1})", kNotInRoom},
        {"frame before a room", R"({"id":5,"op":"sendFrame","data":"x"})", kNotInRoom},
        {"five players", R"({"id":6,"op":"matchRoom","roomType":"Battle","maxPlayers":5})", kBadMessage},
        {"long name", R"({"id":7,"op":"matchRoom","roomType":"Battle","player":{"name":")" + std::string(100, 'n') + "\"}}",
         kBadMessage},
        {"second login", LoginText(Identity::Make(game, "9000005", key, Now()), 9), kAlreadyLoggedIn},
    };
    for (const auto& m : afterLogin) {
      raw.Send(m.text);
      EXPECT_EQ(CodeOf(raw.ReadContaining("\"reply\"")), m.code) << m.what;
    }
    EXPECT_TRUE(log.Contains("unknown operation"));
  }

  // A message over the size limit closes the connection with "message too big".
  {
    RawSocket raw(port);
    raw.Send(std::string(5000, ' '));
    EXPECT_FALSE(raw.Read());
    EXPECT_TRUE(raw.Closed());
    EXPECT_EQ(raw.CloseCode(), 1009);
    EXPECT_TRUE(WaitFor([&] { return log.Contains("message too big"); }));
  }

  // A flood gets a rate-limit reply, then the connection is cut.
  {
    RawSocket raw(port);
    for (int i = 0; i < 200; ++i) raw.Send(R"({"id":1,"op":"ping"})");
    bool limited = false;
    // Reads on past other replies until the connection ends; one kRateLimited on the way is
    // enough. The bound of 100 reads keeps the test from hanging if the cut does not come.
    for (int i = 0; i < 100 && !raw.Closed(); ++i) {
      auto m = raw.Read(1000ms);
      if (m && CodeOf(m) == kRateLimited) limited = true;
    }
    EXPECT_TRUE(limited);
    EXPECT_TRUE(raw.Closed());
    EXPECT_TRUE(log.Contains("flood"));
  }

  // Through all of this the first room kept ticking and relaying.
  size_t seen = bob.FrameCount();
  EXPECT_TRUE(WaitFor([&] { return bob.FrameCount() >= seen + 5; }));
  ExpectOrderedFrames(bob.Frames(), "9000001");
  // The forged open id and the wrong key each add one to this counter.
  EXPECT_NE(server.server->MetricsText().find("cubeshot_battle_errors_total{reason=\"bad signature\"} 2"),
            std::string::npos);
}

// Every frame counts against the request rate, whatever its kind: a flood of binary frames or of pings is
// cut off like a flood of requests.
TEST(BattleHostile, BinaryFramesAndPingsAreRateLimitedAndFloodsCut) {
  LogCapture log;
  TestServer server([](ServerSettings& s) { s.requestsPerSecond = 20; });
  struct Case {
    const char* what;
    std::function<bool(RawSocket&)> send;
  };
  const Case cases[] = {
      {"binary frames", [](RawSocket& raw) { return raw.SendBinary("\x01\x02\x03"); }},
      {"pings", [](RawSocket& raw) { return raw.Ping(); }},
  };
  for (const auto& c : cases) {
    RawSocket raw(server.server->Port());
    // Up to 2000 frames, a hundred times the allowance of one second, or fewer when a write fails.
    // Writes can still succeed into socket buffers after the server has decided to close, so the
    // reads that follow look for the end.
    int sent = 0;
    while (sent < 2000 && c.send(raw)) ++sent;
    // Whatever was written before the cut, the server ends the connection.
    for (int i = 0; i < 3000 && !raw.Closed(); ++i) raw.Read(2000ms);
    EXPECT_TRUE(raw.Closed()) << c.what;
  }
  // Two connections were cut, so the count is 2: a flood counts once per connection, not once for
  // each frame over the limit.
  EXPECT_NE(server.server->MetricsText().find("cubeshot_battle_errors_total{reason=\"flood\"} 2"), std::string::npos);
  EXPECT_TRUE(log.Contains("flood"));
}

// A WebSocket frame that breaks the protocol is answered by a close (1002, or 1007 for a text that is not
// UTF-8), and leaves a log line and a count.
TEST(BattleHostile, WebSocketProtocolErrorsAreLoggedAndCounted) {
  LogCapture log;
  TestServer server;
  RawSocket raw(server.server->Port());
  // The bytes ff and fe occur in no UTF-8 text, and a WebSocket text message must be UTF-8. The
  // connection is closed below the level of requests, so no JSON error reply comes first.
  raw.Send("{\"id\":1,\"op\":\"ping\",\"x\":\"\xff\xfe\"}");
  EXPECT_FALSE(raw.Read());
  EXPECT_TRUE(raw.Closed());
  EXPECT_EQ(raw.CloseCode(), 1007);
  EXPECT_TRUE(WaitFor([&] { return log.Contains("protocol error"); }));
  EXPECT_NE(server.server->MetricsText().find("cubeshot_battle_errors_total{reason=\"protocol error\"} 1"),
            std::string::npos);
}

// What plain HTTP gets: health and metrics by GET or HEAD, with or without a query; a status for every
// request that is refused, each logged and counted; never a bare reset.
TEST(BattleHostile, HttpRequestsGetAStatusAndRefusalsAreLogged) {
  LogCapture log;
  TestServer server;
  const uint16_t port = server.server->Port();
  struct Case {
    const char* what;
    std::string request;
    const char* status;
    bool body;  // the reply carries a body after its headers
    const char* logged;  // "" for requests that are served
  };
  // Two ways to be too long, with different answers: here the target itself has over 9000 bytes
  // and gets 414; the next request has a short target and a header of that size and gets 431.
  const std::string longTarget = "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n";
  const std::string bigHeader = "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(9000, 'b') + "\r\n\r\n";
  const Case cases[] = {
      {"health", "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200", true, ""},
      {"health with a query", "GET /healthz?x=1 HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200", true, ""},
      {"health by HEAD", "HEAD /healthz HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200", false, ""},
      {"metrics by HEAD with a query", "HEAD /metrics?debug HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200", false, ""},
      {"unknown path", "GET /admin HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 404", true, "http 404"},
      {"wrong method", "POST /healthz HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 405", true, "http 405"},
      {"request line too long", longTarget, "HTTP/1.1 414", true, "http 414"},
      {"headers too large", bigHeader, "HTTP/1.1 431", true, "http 431"},
      {"not HTTP", "\x16\x03\x01 hello\r\n\r\n", "HTTP/1.1 400", true, "http 400"},
  };
  for (const auto& c : cases) {
    std::string reply = HttpExchange(port, c.request);
    EXPECT_EQ(reply.rfind(c.status, 0), 0u) << c.what << ": " << reply.substr(0, 80);
    size_t end = reply.find("\r\n\r\n");
    ASSERT_NE(end, std::string::npos) << c.what;
    // The blank line takes four bytes, and anything past them is body. A HEAD reply must end
    // exactly there, even though GET on the same path has a body.
    EXPECT_EQ(reply.size() > end + 4, c.body) << c.what;
    if (*c.logged) {
      EXPECT_TRUE(WaitFor([&] { return log.Contains(c.logged); })) << c.what;
      EXPECT_NE(server.server->MetricsText().find(std::string("reason=\"") + c.logged + "\""), std::string::npos)
          << c.what;
    }
  }
}

TEST(BattleHostile, SilentConnectionsAreClosed) {
  TestServer server([](ServerSettings& s) { s.loginTimeoutSeconds = 1; });
  RawSocket raw(server.server->Port());
  // Nothing is sent. The login limit of 1 second lies well inside the 5 seconds of this read, so
  // the close is what should end it, with 1008, the code for a policy violation.
  EXPECT_FALSE(raw.Read(5000ms));
  EXPECT_TRUE(raw.Closed());
  EXPECT_EQ(raw.CloseCode(), 1008);
}

TEST(BattleHostile, ConnectionsPerOpenIdAreLimited) {
  TestServer server([](ServerSettings& s) { s.connectionsPerOpenId = 2; });
  // All three live to the end of the test, so the first two still hold their connections when the
  // third asks for one.
  Client a, b, c;
  EXPECT_EQ(Await([&](auto d) { a.Init(server.Config("9100001"), d); }), kOk);
  EXPECT_EQ(Await([&](auto d) { b.Init(server.Config("9100001"), d); }), kOk);
  EXPECT_EQ(Await([&](auto d) { c.Init(server.Config("9100001"), d); }), kTooManyConnections);
}

TEST(BattleService, InitFailuresAreReported) {
  TestServer server;
  Client c;
  // One client goes through every failure here before it connects, so a failed Init must leave
  // nothing behind that blocks the next.
  EXPECT_EQ(Await([&](auto d) { c.ChangeCustomPlayerStatus(1, d); }), kNotInitialised);
  ClientConfig wrong = server.Config("9200001");
  wrong.secretKey = std::string(40, '0');
  EXPECT_EQ(Await([&](auto d) { c.Init(wrong, d); }), kBadSignature);
  ClientConfig nowhere = server.Config("9200001", "127.0.0.1:1");
  EXPECT_EQ(Await([&](auto d) { c.Init(nowhere, d); }), kConnectFailed);
  ClientConfig garbage = server.Config("9200001", "not an address:xx");
  EXPECT_EQ(Await([&](auto d) { c.Init(garbage, d); }), kConnectFailed);
  // Starting over after failures works.
  EXPECT_EQ(Await([&](auto d) { c.Init(server.Config("9200001"), d); }), kOk);
}

TEST(BattleService, HealthAndMetricsAreServedOnTheSamePort) {
  TestServer server;
  EXPECT_TRUE(ServiceAnswers(server.Address(), 2000ms));
  EXPECT_TRUE(ServiceAnswers("ws://" + server.Address(), 2000ms));
  std::string metrics = server.server->MetricsText();
  for (const char* name : {"cubeshot_battle_rooms", "cubeshot_battle_players", "cubeshot_battle_frames_per_second",
                           "cubeshot_battle_tick_delay_seconds_bucket", "process_resident_memory_bytes"})
    EXPECT_NE(metrics.find(name), std::string::npos) << name;
}

TEST(BattleService, EmbeddedServerStartsWhereNothingAnswers) {
  GameKey key = NewGameKey();
  EXPECT_FALSE(ServiceAnswers("127.0.0.1:1", 500ms));
  auto embedded = StartEmbeddedServer(key);
  std::string address = "127.0.0.1:" + std::to_string(embedded->Port());
  EXPECT_TRUE(ServiceAnswers(address, 2000ms));
  Client c;
  ClientConfig config{key.gameId, "9300001", key.secretKey, address};
  EXPECT_EQ(Await([&](auto d) { c.Init(config, d); }), kOk);
  // The malformed game id is refused by an exception from the start call itself, not by a server
  // that fails later at login.
  EXPECT_THROW(StartEmbeddedServer(GameKey{"bad", key.secretKey}), std::runtime_error);
}

}  // namespace
}  // namespace battle::test
