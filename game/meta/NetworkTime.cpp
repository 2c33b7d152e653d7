/*
 * Turns one answer from the network into the stored day and the flags that the daily rewards go
 * by. OnSceneLoaded resets the flags and hands a read to RunRead, whose result lands in the
 * mutex-guarded Pending slot. Update takes it from there on the main thread, and Apply puts it
 * through Decide, writes the flags and the pref, then calls the waiting listeners. Decide works on
 * plain values only, so the day rule can be run without a store or a network.
 */
#include "game/meta/NetworkTime.h"

#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <ctime>
#include <mutex>

namespace game {

namespace {

using namespace std::chrono;

constexpr std::string_view kNever = "nt";

// A stored day: exactly "yyyy-MM-dd", a real date.
std::optional<year_month_day> ParseDay(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  // A field counts only if from_chars consumes its full length: in "2024-0x-10" the month stops at
  // 'x' and gives -1. A sign can parse, as in "-123", but the y < 1 test below turns negatives
  // away.
  auto number = [&](std::size_t at, std::size_t length) {
    int v = -1;
    const auto r = std::from_chars(s.data() + at, s.data() + at + length, v);
    return r.ec == std::errc() && r.ptr == s.data() + at + length ? v : -1;
  };
  const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
  if (y < 1 || m < 1 || d < 1) return std::nullopt;
  const year_month_day day{year{y}, month{static_cast<unsigned>(m)}, std::chrono::day{static_cast<unsigned>(d)}};
  // ok() knows month lengths and leap years, so "2023-02-29" is refused and "2024-02-29" passes.
  return day.ok() ? std::optional(day) : std::nullopt;
}

}  // namespace

// The worker's answer, shared with it: the worker may outlive the component (it is never waited for, so a
// quit during a slow read is not held up).
struct NetworkTime::Pending {
  std::mutex mutex;
  std::optional<eng::WebDateResult> answer;
};

void NetworkTime::OnSceneLoaded() {
  BindInstance();
  if (!Prefs::HasKey(keys::loginTimeSpan)) Prefs::SetString(keys::loginTimeSpan, kNever);
  errorTime = true;
  isNextday = false;
  GetNetDateTime();
}

void NetworkTime::GetNetDateTime() {
  // pending_ stays set after the answer is applied, so a component reads at most once.
  if (pending_) return;
  pending_ = std::make_shared<Pending>();
  // The source and the shared slot are captured by value and `this` is not, so the read touches no
  // member of a component that may be gone by then.
  DateSource source = dateSource;
  auto read = [pending = pending_, source] {
    eng::WebDateResult answer;
    if (source) answer = source();
    else answer.error = "no date source (headless runs read none unless asked)";
    std::lock_guard lock(pending->mutex);
    pending->answer = std::move(answer);
  };
  RunRead(std::move(read));
}

void NetworkTime::Update() {
  if (answered_ || !pending_) return;
  std::optional<eng::WebDateResult> answer;
  {
    std::lock_guard lock(pending_->mutex);
    // Moving out of an optional leaves it engaged, so it is answered_, set in Apply, that keeps
    // the next frame from applying an emptied answer.
    answer = std::move(pending_->answer);
  }
  if (answer) Apply(*answer);
}

void NetworkTime::Apply(const eng::WebDateResult& answer) {
  const Outcome outcome = Decide(Prefs::GetString(keys::loginTimeSpan), answer);
  errorTime = outcome.error;
  isNextday = outcome.newDay;
  if (outcome.store) Prefs::SetString(keys::loginTimeSpan, *outcome.store);
  if (outcome.error) spdlog::info("network time: the day is unknown ({})", answer.error);
  // Set before the listeners run: one that calls OnDateRead again is then run at once instead of
  // being queued for an answer that has already come. The list is moved out first, so the loop
  // doesn't depend on onRead_ while callbacks run.
  answered_ = true;
  auto listeners = std::move(onRead_);
  onRead_.clear();
  for (auto& fn : listeners) fn();
}

void NetworkTime::OnDateRead(std::function<void()> fn) {
  if (answered_) fn();
  else onRead_.push_back(std::move(fn));
}

void NetworkTime::OnDestroy() {
  onRead_.clear();
  ProcessInstance::OnDestroy();
}

// With "2024-03-09" stored, an answer on 2024-03-10 gives newDay and stores that day; with
// "2024-03-11" stored, the same answer changes nothing.
NetworkTime::Outcome NetworkTime::Decide(std::string_view stored, const eng::WebDateResult& answer) {
  Outcome outcome;
  if (!answer.ok()) {
    outcome.error = true;
    return outcome;
  }
  const std::string today = LocalDay(answer.time);
  const auto last = ParseDay(stored);
  if (!last) {
    outcome.store = today;  // never read (or unreadable): this day counts from now, no reset
    return outcome;
  }
  const auto now = ParseDay(today);
  if (now && sys_days(*now) > sys_days(*last)) {
    outcome.newDay = true;
    outcome.store = today;
  }
  return outcome;
}

// Example: 20:00 UTC on 2024-03-09 is "2024-03-10" in a zone eight hours ahead. If the conversion
// fails the result is kNever, which ParseDay refuses, so Decide sees no new day.
std::string NetworkTime::LocalDay(sys_seconds utc) {
  tzset();  // the zone as the environment says now (a test, or a phone moved across zones)
  const std::time_t t = static_cast<std::time_t>(utc.time_since_epoch().count());
  std::tm local{};
  if (!localtime_r(&t, &local)) return std::string(kNever);
  return fmt::format("{:04}-{:02}-{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::optional<NetworkTime::DateSource> NetworkTime::FixedAnswer(std::string_view text, std::string& error) {
  eng::WebDateResult answer;
  if (text == "offline") {
    answer.error = "offline (--net-date)";
  } else if (text == "nodate") {
    answer.status = eng::WebDateResult::Status::kNoDateHeader;
    answer.error = "the response has no Date header (--net-date)";
  } else {
    // substr cuts to what is there, so a text shorter than ten characters reaches ParseDay and
    // fails its size test.
    const auto day = ParseDay(text.substr(0, 10));
    int hh = 12, mm = 0, ss = 0;
    bool shaped = day.has_value() && (text.size() == 10 || text.size() == 20);
    if (shaped && text.size() == 20) {
      shaped = text[10] == 'T' && text[13] == ':' && text[16] == ':' && text[19] == 'Z';
      auto two = [&](std::size_t at) {
        int v = -1;
        const auto r = std::from_chars(text.data() + at, text.data() + at + 2, v);
        return r.ec == std::errc() && r.ptr == text.data() + at + 2 ? v : -1;
      };
      hh = two(11), mm = two(14), ss = two(17);
      shaped = shaped && hh >= 0 && hh < 24 && mm >= 0 && mm < 60 && ss >= 0 && ss < 60;
    }
    if (!shaped) {
      error = "\"" + std::string(text) + "\" is not yyyy-MM-dd, yyyy-MM-ddTHH:MM:SSZ, offline or nodate";
      return std::nullopt;
    }
    answer.status = eng::WebDateResult::Status::kOk;
    answer.time = sys_days(*day) + hours(hh) + minutes(mm) + seconds(ss);
  }
  return DateSource([answer] { return answer; });
}

}  // namespace game
