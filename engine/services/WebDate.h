// The network date: one HTTP(S) GET to a well-known server, reading the standard "Date" header of its
// response, so that daily rewards follow the server's clock rather than the device's.
//
// The request is synchronous and bounded by the time-out (2000 ms by default), connection included. Only
// the headers are read: the body is dropped as soon as it starts. Redirects are not followed (the first
// response's date is as good as any) and only http and https addresses are accepted. Any status code
// counts: an error page carries a valid Date header too.
//
// In a browser a page may read the Date header of its own server only (another server's is hidden from it
// unless that server says otherwise), so there the date is the one of the page's own address: the page
// asks for it while it loads, with the same time-out, and Fetch() returns that date plus the time passed
// since it came. The url is not used there.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct WebDateResult {
  enum class Status {
    kOk,            // `time` holds the server's date
    kNoDateHeader,  // a response came but carried no Date header
    kFailed,        // no response (no network, refused, time-out, bad address) or an unreadable date
  };
  Status status = Status::kFailed;
  std::chrono::sys_seconds time{};  // UTC; set for kOk
  std::string error;                // why, for kNoDateHeader and kFailed

  bool ok() const { return status == Status::kOk; }
};

class WebDate {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeout{2000};

  explicit WebDate(std::string url, std::chrono::milliseconds timeout = kDefaultTimeout);

  // Blocks for at most the time-out. Safe to call from any thread.
  WebDateResult Fetch() const;

  // Parses an HTTP date: the IMF-fixdate of RFC 7231 ("Sun, 06 Nov 1994 08:49:37 GMT") and the two
  // obsolete forms recipients must accept, RFC 850 ("Sunday, 06-Nov-94 08:49:37 GMT") and asctime
  // ("Sun Nov  6 08:49:37 1994"). Names are matched in any case and "UTC" is taken for "GMT"; a two-digit
  // year more than 50 years ahead of today is read as the past century. nullopt for anything else.
  static std::optional<std::chrono::sys_seconds> ParseHttpDate(std::string_view text);

  const std::string& url() const { return url_; }

 private:
  std::string url_;
  std::chrono::milliseconds timeout_;
};

}  // namespace eng
