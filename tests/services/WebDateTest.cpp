// The network date: the HTTP date parser on a table of forms, and the GET against a server on loopback.
#include "engine/services/WebDate.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

#include "tests/store/TempDir.h"

#include "tests/services/LoopbackHttpServer.h"

namespace {

using eng::WebDate;
using eng::WebDateResult;
using namespace std::chrono;

sys_seconds At(int y, unsigned m, unsigned d, int hh, int mm, int ss) {
  return sys_days(year{y} / month{m} / day{d}) + hours(hh) + minutes(mm) + seconds(ss);
}

TEST(WebDateParse, ReadsTheThreeHttpForms) {
  const sys_seconds nov6 = At(1994, 11, 6, 8, 49, 37);
  struct Case {
    const char* text;
    sys_seconds expected;
  };
  const Case cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", nov6},                 // IMF-fixdate
      {"Sunday, 06-Nov-94 08:49:37 GMT", nov6},                // RFC 850, two-digit year
      {"Sun Nov  6 08:49:37 1994", nov6},                      // asctime, space-padded day
      {"Sun Nov 06 08:49:37 1994", nov6},                      // asctime, zero-padded day
      {"  Sun, 06 Nov 1994 08:49:37 GMT \r\n", nov6},          // surrounding white space
      {"sun, 06 nov 1994 08:49:37 gmt", nov6},                 // any case
      {"Sun, 06 Nov 1994 08:49:37 UTC", nov6},                 // UTC for GMT
      {"Sun, 6 Nov 1994 08:49:37 GMT", nov6},                  // unpadded day
      {"Sunday, 06-Nov-1994 08:49:37 GMT", nov6},              // RFC 850 with a full year
      {"Sun Nov  6 08:49:37 1994 GMT", nov6},                  // asctime with a zone appended
      {"Tue, 22 Dec 2026 23:59:59 GMT", At(2026, 12, 22, 23, 59, 59)},
      {"Thu, 01 Jan 1970 00:00:00 GMT", At(1970, 1, 1, 0, 0, 0)},
      {"Thu, 29 Feb 2024 12:00:00 GMT", At(2024, 2, 29, 12, 0, 0)},  // leap day
      {"Wed, 31 Dec 2025 23:59:60 GMT", At(2025, 12, 31, 23, 59, 59)},  // leap second
      {"Mon, 01 Jan 0001 00:00:00 GMT", At(1, 1, 1, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    auto parsed = WebDate::ParseHttpDate(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, c.expected) << c.text;
  }
}

TEST(WebDateParse, RejectsAnythingElse) {
  const char* cases[] = {
      "",
      "garbage",
      "Sun, 06 Nov 1994 08:49:37",        // no zone
      "Sun, 06 Nov 1994 08:49:37 +0100",  // numeric zones are not HTTP dates
      "Sun, 06 Nov 1994 08:49:37 CET",
      "Sun, 06 Foo 1994 08:49:37 GMT",    // unknown month
      "Xyz, 06 Nov 1994 08:49:37 GMT",    // unknown weekday
      "Sun, 30 Feb 1994 08:49:37 GMT",    // no such day
      "Sun, 00 Nov 1994 08:49:37 GMT",
      "Sun, 06 Nov 1994 24:00:00 GMT",    // hour out of range
      "Sun, 06 Nov 1994 08:60:00 GMT",
      "Sun, 06 Nov 1994 08:49:61 GMT",
      "Sun, 06 Nov 1994 8:49:37 GMT",     // one-digit hour
      "Sun, 06 Nov 199 08:49:37 GMT",     // three-digit year
      "Sun, 06 Nov 19940 08:49:37 GMT",   // five-digit year
      "Sun, 06 Nov 0000 08:49:37 GMT",    // year 0
      "Sun, 06 Nov 1994 08:49:37 GMT x",  // trailing text
      "Sun,06 Nov 1994 08:49:37 GMT",     // missing space
      "Sun Nov  6 08:49:37 94",           // asctime needs four digits
      "1994-11-06T08:49:37Z",             // ISO 8601 is not an HTTP date
      "Sun, -6 Nov 1994 08:49:37 GMT",
  };
  for (const char* text : cases) EXPECT_FALSE(WebDate::ParseHttpDate(text).has_value()) << text;
  EXPECT_FALSE(WebDate::ParseHttpDate(std::string_view("Sun, 06 Nov 1994 08:49:37 GMT\0x", 31)).has_value());
}

// Every request of these tests goes to 127.0.0.1, never through a proxy.
class WebDateFetch : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
  }
  static WebDateResult Fetch(const std::string& url, milliseconds timeout = milliseconds(2000)) {
    return WebDate(url, timeout).Fetch();
  }
};

TEST_F(WebDateFetch, ReadsTheDateHeaderOfTheResponse) {
  LoopbackHttpServer server(
      "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nDate: Tue, 22 Dec 2026 20:51:00 GMT\r\n\r\nhello");
  auto result = Fetch(server.Url("/time"));
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.time, At(2026, 12, 22, 20, 51, 0));
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].rfind("GET /time HTTP/1.1\r\n", 0), 0u) << requests[0];
}

// What servers actually send: lower-case names (every HTTP/2 server), error pages, big bodies.
TEST_F(WebDateFetch, ReadsTheDateOfAnyResponse) {
  const std::string bigBody(1 << 20, 'x');
  const std::string replies[] = {
      "HTTP/1.1 200 OK\r\ndate: Tue, 22 Dec 2026 20:51:00 GMT\r\nContent-Length: 0\r\n\r\n",
      "HTTP/1.1 404 Not Found\r\nDate: Tue, 22 Dec 2026 20:51:00 GMT\r\nContent-Length: 0\r\n\r\n",
      "HTTP/1.1 301 Moved\r\nLocation: http://192.0.2.1/\r\nDate: Tue, 22 Dec 2026 20:51:00 GMT\r\n"
      "Content-Length: 0\r\n\r\n",
      "HTTP/1.1 200 OK\r\nDate: Tue, 22 Dec 2026 20:51:00 GMT\r\nContent-Length: " +
          std::to_string(bigBody.size()) + "\r\n\r\n" + bigBody,
      "HTTP/1.0 200 OK\r\nDate: Tuesday, 22-Dec-26 20:51:00 GMT\r\n\r\nbody until close",
  };
  for (const std::string& reply : replies) {
    LoopbackHttpServer server(reply);
    auto result = Fetch(server.Url());
    EXPECT_TRUE(result.ok()) << result.error << " for " << reply.substr(0, 40);
    EXPECT_EQ(result.time, At(2026, 12, 22, 20, 51, 0));
    EXPECT_EQ(server.requests().size(), 1u) << "no redirect is followed";
  }
}

TEST_F(WebDateFetch, ResponseWithoutDateIsToldApart) {
  LoopbackHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
  auto result = Fetch(server.Url());
  EXPECT_EQ(result.status, WebDateResult::Status::kNoDateHeader);
  EXPECT_FALSE(result.error.empty());
}

TEST_F(WebDateFetch, FailuresAreReportedNotThrown) {
  {
    LoopbackHttpServer server("HTTP/1.1 200 OK\r\nDate: yesterday\r\nContent-Length: 0\r\n\r\n");
    auto result = Fetch(server.Url());
    EXPECT_EQ(result.status, WebDateResult::Status::kFailed);
    EXPECT_NE(result.error.find("yesterday"), std::string::npos) << result.error;
  }
  {
    LoopbackHttpServer server("");  // accepts, reads, never answers
    auto result = Fetch(server.Url(), milliseconds(300));
    EXPECT_EQ(result.status, WebDateResult::Status::kFailed);
    EXPECT_NE(result.error.find("300 ms"), std::string::npos) << result.error;
  }
  {
    LoopbackHttpServer server("garbage that is not HTTP\r\n\r\n");
    EXPECT_EQ(Fetch(server.Url()).status, WebDateResult::Status::kFailed);
  }
  int closedPort = 0;
  {
    LoopbackHttpServer server("HTTP/1.1 200 OK\r\n\r\n");
    closedPort = server.port();
  }
  EXPECT_EQ(Fetch("http://127.0.0.1:" + std::to_string(closedPort) + "/").status, WebDateResult::Status::kFailed);
  // Only web addresses: the address is a setting and must not reach local files or other protocols.
  for (const char* url : {"", "not a url", "file:///etc/hostname", "ftp://127.0.0.1/", "gopher://127.0.0.1/"}) {
    auto result = Fetch(url);
    EXPECT_EQ(result.status, WebDateResult::Status::kFailed) << url;
    EXPECT_FALSE(result.error.empty()) << url;
  }
}

// TLS is verified: a server on loopback with a self-signed certificate (openssl s_server, which would
// answer without a Date header) is refused before any response is read.
TEST_F(WebDateFetch, UntrustedCertificateIsRefused) {
  if (std::system("openssl version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl command";
  TempDir dir;
  const std::string key = (dir / "key.pem").string(), cert = (dir / "cert.pem").string();
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 1 -keyout " + key +
                           " -out " + cert + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0);
  int port = 0;
  {
    LoopbackHttpServer probe("x");  // borrow a free port
    port = probe.port();
  }
  pid_t server = fork();
  ASSERT_GE(server, 0);
  if (server == 0) {
    const std::string accept = "127.0.0.1:" + std::to_string(port);
    execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(), "-key", key.c_str(),
           "-cert", cert.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Wait until it listens (plain TCP connects), at most about 5 s.
  bool listening = false;
  for (int i = 0; i < 100 && !listening; ++i) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    listening = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    if (!listening) std::this_thread::sleep_for(milliseconds(50));
  }
  WebDateResult result;
  if (listening) result = Fetch("https://127.0.0.1:" + std::to_string(port) + "/");
  kill(server, SIGKILL);
  waitpid(server, nullptr, 0);
  ASSERT_TRUE(listening) << "openssl s_server did not start";
  EXPECT_EQ(result.status, WebDateResult::Status::kFailed) << "a response was read through an untrusted certificate";
  EXPECT_NE(result.error.find("certificate"), std::string::npos) << result.error;
}

}  // namespace
