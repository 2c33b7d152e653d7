// The date parser, shared by both back-ends of the request (WebDate.desktop.cpp: libcurl; WebDate.web.cpp:
// the page's own response). It is hand-written: the three HTTP forms are fixed layouts, and std::get_time
// would accept too much and depend on the locale.
#include "engine/services/WebDate.h"

#include <array>

#include "engine/services/internal/HttpText.h"

namespace eng {

namespace {

using namespace std::chrono;
using http::EqualsNoCase;
using http::Trim;

// A cursor over the date text.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }
  bool Char(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // One or more spaces.
  bool Spaces() {
    std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    return pos_ > start;
  }
  std::string_view Word() {
    std::size_t start = pos_;
    while (pos_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    return text_.substr(start, pos_ - start);
  }
  // `min` to `max` decimal digits; -1 when there are fewer or more. `count` receives how many there were.
  int Number(int min, int max, int* count = nullptr) {
    std::size_t start = pos_;
    int value = 0;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      if (static_cast<int>(pos_ - start) == max) return -1;
      value = value * 10 + (text_[pos_] - '0');
      ++pos_;
    }
    if (count) *count = static_cast<int>(pos_ - start);
    return static_cast<int>(pos_ - start) >= min ? value : -1;
  }
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

constexpr std::array<std::string_view, 7> kShortDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> kLongDays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                       "Friday", "Saturday", "Sunday"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsDayName(std::string_view word, bool longForm) {
  for (std::string_view name : longForm ? kLongDays : kShortDays)
    if (EqualsNoCase(word, name)) return true;
  return false;
}

int MonthOf(std::string_view word) {
  for (std::size_t i = 0; i < kMonths.size(); ++i)
    if (EqualsNoCase(word, kMonths[i])) return static_cast<int>(i) + 1;
  return 0;
}

// RFC 7231: a two-digit year that would lie more than 50 years ahead is in the previous century.
int FullYear(int twoDigits) {
  const int now = static_cast<int>(year_month_day(floor<days>(system_clock::now())).year());
  int year = now / 100 * 100 + twoDigits;
  if (year > now + 50) year -= 100;
  return year;
}

struct Clock {
  int hour = -1, minute = -1, second = -1;
};

bool ReadClock(Scanner& s, Clock& c) {
  c.hour = s.Number(2, 2);
  if (c.hour < 0 || !s.Char(':')) return false;
  c.minute = s.Number(2, 2);
  if (c.minute < 0 || !s.Char(':')) return false;
  c.second = s.Number(2, 2);
  return c.second >= 0;
}

bool ReadZone(Scanner& s) {
  std::string_view zone = s.Word();
  return EqualsNoCase(zone, "GMT") || EqualsNoCase(zone, "UTC");
}

std::optional<sys_seconds> Compose(int y, int m, int d, const Clock& c) {
  if (y < 1 || y > 9999 || c.hour > 23 || c.minute > 59 || c.second > 60) return std::nullopt;
  const year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
  if (!date.ok()) return std::nullopt;
  // A leap second (:60) is read as the last second of its minute.
  const int second = c.second == 60 ? 59 : c.second;
  return sys_days(date) + hours(c.hour) + minutes(c.minute) + seconds(second);
}

}  // namespace

std::optional<sys_seconds> WebDate::ParseHttpDate(std::string_view text) {
  Scanner s(Trim(text));
  const std::string_view dayName = s.Word();
  Clock clock;
  int y = -1, m = 0, d = -1;
  if (s.Char(',')) {
    // IMF-fixdate or RFC 850; each names its weekday in its own length.
    if (!s.Spaces()) return std::nullopt;
    d = s.Number(1, 2);
    if (d < 0) return std::nullopt;
    if (s.Char('-')) {  // RFC 850: 06-Nov-94
      if (!IsDayName(dayName, true) && !IsDayName(dayName, false)) return std::nullopt;
      m = MonthOf(s.Word());
      if (!s.Char('-')) return std::nullopt;
    } else {  // IMF-fixdate: 06 Nov 1994
      if (!IsDayName(dayName, false) && !IsDayName(dayName, true)) return std::nullopt;
      if (!s.Spaces()) return std::nullopt;
      m = MonthOf(s.Word());
      if (!s.Spaces()) return std::nullopt;
    }
    int digits = 0;
    y = s.Number(2, 4, &digits);
    if (y < 0 || digits == 3) return std::nullopt;
    if (digits == 2) y = FullYear(y);
    if (!s.Spaces() || !ReadClock(s, clock) || !s.Spaces() || !ReadZone(s)) return std::nullopt;
  } else {
    // asctime: Sun Nov  6 08:49:37 1994
    if (!IsDayName(dayName, false) || !s.Spaces()) return std::nullopt;
    m = MonthOf(s.Word());
    if (!s.Spaces()) return std::nullopt;
    d = s.Number(1, 2);
    if (d < 0 || !s.Spaces() || !ReadClock(s, clock) || !s.Spaces()) return std::nullopt;
    y = s.Number(4, 4);
    if (y < 0) return std::nullopt;
    if (s.Peek() == ' ' && s.Spaces() && !ReadZone(s)) return std::nullopt;  // some servers append "GMT"
  }
  if (!s.AtEnd() || m == 0) return std::nullopt;
  return Compose(y, m, d, clock);
}

WebDate::WebDate(std::string url, std::chrono::milliseconds timeout) : url_(std::move(url)), timeout_(timeout) {}

}  // namespace eng
