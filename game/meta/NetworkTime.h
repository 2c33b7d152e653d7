// The day of the daily rewards, read from the network, never from the device's clock: the "Date" header
// of one web response per launch gives the server's time, which becomes a calendar day in the process's
// time zone (TZ honoured), compared with the day stored in "loginTimeSpan" (S):
//
//   S is "nt" (never read) or not a date  -> the day is stored; no reset
//   the day is S                          -> nothing
//   the day is later than S               -> a new day: `isNextday`, and the day is stored
//   the day is earlier than S             -> nothing, S kept (the zone moved west: the day was had)
//   no answer, no Date header, bad date   -> `errorTime`; nothing; S kept
//
// So each day resets the daily rewards at most once, whatever the clocks and zones do, and a launch
// without network never counts (the next online launch on a later day still does). The daily grants
// themselves are fixed writes ("roll" = 1, the boosts back to 0), never increments.
//
// The read runs on a worker thread from the scene load on; its answer is applied on the main thread at
// the next frame after it comes (the first frame is never held). Until then `errorTime` is set. Whoever
// reads the flags before the answer (the wheel's free-spin check) hears of it through OnDateRead.
//
// Where the answer comes from is set per process before the scene is built (`dateSource`): the game
// sets a real GET of its date address, headless runs none unless asked, tests a loopback server or a
// fixed answer (FixedAnswer).
#pragma once

#include "engine/runtime/ProcessInstance.h"
#include "engine/services/WebDate.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class NetworkTime : public eng::ProcessInstance<NetworkTime> {
 public:
  // Gives the network's answer; may block (it runs on a worker) and is called once per scene load.
  using DateSource = std::function<eng::WebDateResult()>;
  // The answer of this process's scene loads; empty: no network (the read fails at once).
  static inline DateSource dateSource;

  bool isNextday = false;        // this launch is the first on a later day than the stored one
  bool errorTime = true;         // the day is unknown: not read yet, or the read failed
  bool rollChecked = false;      // the wheel has claimed this run's new day
  bool nextDayRollCheck = false; // the scene screen has claimed it for build boosts
  bool nextDayCheck2 = false;    // the scene screen has claimed it for unlock boosts

  // If "loginTimeSpan" is absent, "nt"; the flags of a fresh launch; the read starts.
  void OnSceneLoaded();
  // Starts the read on a worker (once; a second call while one runs does nothing).
  void GetNetDateTime();
  bool IsNextDay() const { return isNextday; }
  // The answer has come and been applied (whatever it was).
  bool answered() const { return answered_; }
  // Runs `fn` on the main thread right after the answer is applied, or at once if it already was.
  void OnDateRead(std::function<void()> fn);

  void Update() override;
  void OnDestroy() override;

  // ---- the rules, on plain values ----
  struct Outcome {
    bool newDay = false;
    bool error = false;
    std::optional<std::string> store;  // what "loginTimeSpan" becomes, if it changes
  };
  static Outcome Decide(std::string_view stored, const eng::WebDateResult& answer);
  // "yyyy-MM-dd" of a UTC time in the process's time zone (TZ read afresh).
  static std::string LocalDay(std::chrono::sys_seconds utc);
  // A source that always gives the same answer, from a command line: "yyyy-MM-dd" (that day at 12:00
  // UTC), "yyyy-MM-ddTHH:MM:SSZ", "offline" (no answer) or "nodate" (an answer without a Date header).
  // Nothing, with the reason in `error`, for anything else.
  static std::optional<DateSource> FixedAnswer(std::string_view text, std::string& error);

 private:
  struct Pending;
  void Apply(const eng::WebDateResult& answer);
  // Runs the read off the main thread (NetworkTime.desktop.cpp: a worker thread, never waited for), or at
  // once in a page (NetworkTime.web.cpp: one thread, and the page's date is already there).
  static void RunRead(std::function<void()> read);

  std::shared_ptr<Pending> pending_;
  bool answered_ = false;
  std::vector<std::function<void()>> onRead_;
};

}  // namespace game
