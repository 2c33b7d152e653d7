// The network day: every case of the day rules through the real GET, against a server on loopback that
// sends the Date header chosen (or none, or nothing at all), launch after launch on one store, with the
// time zone changed between launches; the rules on plain values; the fixed answers of the command line;
// and the read off the main thread, whose late answer still gives the wheel its free spin.
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/services/WebDate.h"
#include "engine/store/SettingsStore.h"
#include "game/meta/LuckyRoll.h"
#include "game/meta/NetworkTime.h"
#include "game/meta/Prefs.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "tests/services/LoopbackHttpServer.h"

namespace game::test {
namespace {

using namespace std::chrono;

// Sets TZ for the test and puts the old one back after it.
class ZoneGuard {
 public:
  ZoneGuard() {
    if (const char* tz = std::getenv("TZ")) old_ = tz;
  }
  ~ZoneGuard() {
    if (old_) setenv("TZ", old_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  static void Set(const char* tz) { setenv("TZ", tz, 1); }

 private:
  std::optional<std::string> old_;
};

std::string Reply(const char* date) {
  std::string r = "HTTP/1.1 200 OK\r\n";
  if (date) r += std::string("Date: ") + date + "\r\n";
  return r + "Content-Length: 0\r\nConnection: close\r\n\r\n";
}

// One launch: a world with the network day, its read answered by `source`; waits (in real time, the
// read runs on a worker) until the answer is applied.
struct Launch {
  bool isNextday = false, errorTime = true;
  std::string stored;
};

Launch LaunchWith(eng::SettingsStore& store, NetworkTime::DateSource source) {
  Prefs::Bind(&store);
  NetworkTime::dateSource = std::move(source);
  Launch out;
  {
    eng::World world({.seed = 1});
    auto& time = world.CreateObject("NetworkTime").AddComponent<NetworkTime>();
    time.OnSceneLoaded();
    EXPECT_TRUE(time.errorTime) << "unknown until the answer";
    const auto give_up = steady_clock::now() + seconds(10);
    while (!time.answered() && steady_clock::now() < give_up) {
      world.Step();
      std::this_thread::sleep_for(milliseconds(1));
    }
    EXPECT_TRUE(time.answered());
    out = {time.isNextday, time.errorTime, store.GetString("loginTimeSpan")};
  }
  NetworkTime::dateSource = {};
  Prefs::Bind(nullptr);
  return out;
}

NetworkTime::DateSource Server(const LoopbackHttpServer& server, milliseconds timeout = milliseconds(2000)) {
  return [url = server.Url(), timeout] { return eng::WebDate(url, timeout).Fetch(); };
}

class NetworkDay : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
  }
  ZoneGuard zone;
};

// Launch after launch on one store. The server's clock decides, in the zone the process runs in; each
// day resets once; earlier days (a zone moved west) and failed reads change nothing.
TEST_F(NetworkDay, LaunchesFollowTheServersDayInTheProcesssZone) {
  struct Step {
    const char* what;
    const char* zone;      // POSIX TZ: "CST-8" is UTC+8
    const char* date;      // the Date header; null: none
    bool newDay;
    bool error;
    const char* stored;    // "loginTimeSpan" after the launch
  };
  const Step steps[] = {
      {"first launch ever: the day is stored, no reset", "UTC0", "Tue, 10 Mar 2026 10:00:00 GMT", false, false, "2026-03-10"},
      {"the same day again", "UTC0", "Tue, 10 Mar 2026 22:00:00 GMT", false, false, "2026-03-10"},
      {"a later day: the reset, once", "UTC0", "Wed, 11 Mar 2026 00:30:00 GMT", true, false, "2026-03-11"},
      {"that day again: no second reset", "UTC0", "Wed, 11 Mar 2026 09:00:00 GMT", false, false, "2026-03-11"},
      {"no Date header: unknown, nothing kept", "UTC0", nullptr, false, true, "2026-03-11"},
      {"an unreadable date: unknown", "UTC0", "tomorrow", false, true, "2026-03-11"},
      {"a zone far east makes it the next day already", "JST-9", "Wed, 11 Mar 2026 18:00:00 GMT", true, false, "2026-03-12"},
      {"moved west, the day is the one before: nothing, kept", "PST8", "Wed, 11 Mar 2026 18:00:00 GMT", false, false, "2026-03-12"},
      {"back east on that same day: no second reset", "JST-9", "Wed, 11 Mar 2026 20:00:00 GMT", false, false, "2026-03-12"},
      {"the server's clock, not the machine's", "UTC0", "Fri, 01 Jan 2077 12:00:00 GMT", true, false, "2077-01-01"},
  };
  auto store = eng::SettingsStore::OpenMemory();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ZoneGuard::Set(step.zone);
    LoopbackHttpServer server(Reply(step.date));
    const Launch launch = LaunchWith(*store, Server(server));
    EXPECT_EQ(launch.isNextday, step.newDay);
    EXPECT_EQ(launch.errorTime, step.error);
    EXPECT_EQ(launch.stored, step.stored);
  }
}

// No answer at all keeps the stored day, so the next launch that is answered on a later day still resets.
TEST_F(NetworkDay, AFailedReadKeepsTheStoredDay) {
  ZoneGuard::Set("UTC0");
  auto store = eng::SettingsStore::OpenMemory();
  store->SetString("loginTimeSpan", "2026-03-10");
  {
    LoopbackHttpServer silent("");  // accepts, never answers
    const Launch timedOut = LaunchWith(*store, Server(silent, milliseconds(300)));
    EXPECT_TRUE(timedOut.errorTime);
    EXPECT_FALSE(timedOut.isNextday);
  }
  int closedPort = 0;
  {
    LoopbackHttpServer probe("x");
    closedPort = probe.port();
  }
  const Launch refused = LaunchWith(*store, [closedPort] {
    return eng::WebDate("http://127.0.0.1:" + std::to_string(closedPort) + "/").Fetch();
  });
  EXPECT_TRUE(refused.errorTime);
  const Launch none = LaunchWith(*store, {});  // a run with no date source at all
  EXPECT_TRUE(none.errorTime);
  EXPECT_EQ(store->GetString("loginTimeSpan"), "2026-03-10");
  LoopbackHttpServer later(Reply("Thu, 12 Mar 2026 08:00:00 GMT"));
  const Launch online = LaunchWith(*store, Server(later));
  EXPECT_TRUE(online.isNextday);
  EXPECT_EQ(online.stored, "2026-03-12");
}

// The rules on plain values, the stored day in every shape.
TEST(NetworkDayRules, StoredDaysOfEveryShape) {
  ZoneGuard zone;
  ZoneGuard::Set("UTC0");
  eng::WebDateResult answer;
  answer.status = eng::WebDateResult::Status::kOk;
  answer.time = sys_days(2026y / 3 / 10) + hours(10);
  struct Case {
    const char* stored;
    bool newDay;
    const char* store;  // null: unchanged
  };
  const Case cases[] = {
      {"nt", false, "2026-03-10"},         {"", false, "2026-03-10"},           {"garbage", false, "2026-03-10"},
      {"2026-02-30", false, "2026-03-10"}, {"2026-3-09", false, "2026-03-10"},  {"0001-01-01", true, "2026-03-10"},
      {"2026-03-09", true, "2026-03-10"},  {"2026-03-10", false, nullptr},      {"2026-03-11", false, nullptr},
      {"2025-12-31", true, "2026-03-10"},
  };
  for (const Case& c : cases) {
    const NetworkTime::Outcome o = NetworkTime::Decide(c.stored, answer);
    EXPECT_FALSE(o.error) << c.stored;
    EXPECT_EQ(o.newDay, c.newDay) << c.stored;
    EXPECT_EQ(o.store.value_or("(unchanged)"), c.store ? c.store : "(unchanged)") << c.stored;
  }
  for (auto status : {eng::WebDateResult::Status::kFailed, eng::WebDateResult::Status::kNoDateHeader}) {
    eng::WebDateResult failed;
    failed.status = status;
    const NetworkTime::Outcome o = NetworkTime::Decide("2026-03-09", failed);
    EXPECT_TRUE(o.error);
    EXPECT_FALSE(o.newDay);
    EXPECT_FALSE(o.store.has_value());
  }
  // The zone is read afresh each time.
  ZoneGuard::Set("CST-8");
  EXPECT_EQ(NetworkTime::LocalDay(sys_days(2026y / 3 / 10) + hours(17)), "2026-03-11");
  ZoneGuard::Set("PST8");
  EXPECT_EQ(NetworkTime::LocalDay(sys_days(2026y / 3 / 10) + hours(7)), "2026-03-09");
}

TEST(NetworkDayRules, FixedAnswersOfTheCommandLine) {
  std::string error;
  auto day = NetworkTime::FixedAnswer("2026-03-10", error);
  ASSERT_TRUE(day) << error;
  EXPECT_TRUE((*day)().ok());
  EXPECT_EQ((*day)().time, sys_days(2026y / 3 / 10) + hours(12));
  auto exact = NetworkTime::FixedAnswer("2026-03-10T23:59:58Z", error);
  ASSERT_TRUE(exact) << error;
  EXPECT_EQ((*exact)().time, sys_days(2026y / 3 / 10) + hours(23) + minutes(59) + seconds(58));
  EXPECT_EQ((*NetworkTime::FixedAnswer("offline", error))().status, eng::WebDateResult::Status::kFailed);
  EXPECT_EQ((*NetworkTime::FixedAnswer("nodate", error))().status, eng::WebDateResult::Status::kNoDateHeader);
  for (const char* bad : {"", "today", "2026-02-30", "2026-03-10T24:00:00Z", "2026-03-10 12:00:00", "2026-03-10T12:00:00",
                          "20260310", "2026-03-10T12:00:00Z!"}) {
    error.clear();
    EXPECT_FALSE(NetworkTime::FixedAnswer(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

// A date source that answers only when the test lets it.
class HeldAnswer {
 public:
  NetworkTime::DateSource Source(std::string date) {
    return [this, date] {
      std::unique_lock lock(mutex_);
      released_.wait(lock, [this] { return open_; });
      eng::WebDateResult r;
      r.status = eng::WebDateResult::Status::kOk;
      r.time = *eng::WebDate::ParseHttpDate(date);
      return r;
    };
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    released_.notify_all();
  }
  ~HeldAnswer() { Release(); }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool open_ = false;
};

// The game goes on while the day is read: frames pass with the day unknown; the wheel's check at 3 s
// finds no new day; the late answer is a new day and gives the free spin after all.
TEST(NetworkDayInTheGame, TheReadHoldsNoFrameAndALateNewDayStillGivesTheFreeSpin) {
  ZoneGuard zone;
  ZoneGuard::Set("UTC0");
  auto store = eng::SettingsStore::OpenMemory();
  store->SetString("loginTimeSpan", "2026-03-10");
  store->SetInt("roll", 0);  // yesterday's free spin was used
  HeldAnswer held;
  NetworkTime::dateSource = held.Source("Wed, 11 Mar 2026 08:00:00 GMT");
  Prefs::Bind(store.get());
  {
    eng::World world({.seed = 4});
    const char* dir = std::getenv("CUBESHOT_SOURCE_DIR");
    std::string error;
    auto settings = SceneSettings::LoadFile(std::string(dir ? dir : ".") + "/data/scene.json", error);
    ASSERT_TRUE(settings) << error;
    GameScene::Build(world, *settings);
    NetworkTime* time = NetworkTime::instance;
    ASSERT_NE(time, nullptr);
    world.StepSeconds(3.5f);  // the scene runs; the wheel's check has come and gone
    EXPECT_TRUE(time->errorTime);
    EXPECT_FALSE(time->answered());
    EXPECT_EQ(store->GetInt("roll"), 0);
    held.Release();
    const auto give_up = steady_clock::now() + seconds(10);
    while (!time->answered() && steady_clock::now() < give_up) {
      world.Step();
      std::this_thread::sleep_for(milliseconds(1));
    }
    ASSERT_TRUE(time->answered());
    EXPECT_TRUE(time->isNextday);
    EXPECT_FALSE(time->errorTime);
    EXPECT_TRUE(time->rollChecked);
    EXPECT_EQ(store->GetInt("roll"), 1) << "the late new day gave the free spin";
    EXPECT_EQ(store->GetString("loginTimeSpan"), "2026-03-11");
  }
  Prefs::Bind(nullptr);
  NetworkTime::dateSource = {};
}

}  // namespace
}  // namespace game::test
