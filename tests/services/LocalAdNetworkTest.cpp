// The local test ad network: every path a rewarded video or an interstitial can take, with time driven
// frame by frame, and the events as the game's ad controllers receive them.
#include "engine/services/LocalAdNetwork.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using eng::AdError;
using eng::AdKind;
using eng::LocalAdNetwork;
using eng::LocalAdNetworkOptions;

const char* kVideo = "b1234567890abc";
const char* kInter = "c1234567890abc";

// Anything other than kRewarded is written as "is", so the log knows just these two kinds.
std::string Kind(AdKind k) { return k == AdKind::kRewarded ? "rv" : "is"; }

// Writes every event as one short line, e.g. "closed rv b12... reward".
class EventLog : public eng::AdListener {
 public:
  std::vector<std::string> lines;
  // Codes of load and play failures share this list in order of arrival, and Take leaves them in
  // place, so a test compares the codes of its whole run.
  std::vector<int> errors;

  void OnAdLoaded(AdKind k, const std::string& p) override { lines.push_back("loaded " + Kind(k) + " " + p); }
  void OnAdLoadFailed(AdKind k, const std::string& p, const AdError& e) override {
    lines.push_back("load-failed " + Kind(k) + " " + p);
    errors.push_back(e.code);
  }
  void OnAdOpened(AdKind k, const std::string& p) override { lines.push_back("opened " + Kind(k) + " " + p); }
  void OnAdRewarded(const std::string& p) override { lines.push_back("rewarded " + p); }
  void OnAdPlayEnded(AdKind k, const std::string& p) override { lines.push_back("ended " + Kind(k) + " " + p); }
  void OnAdPlayFailed(AdKind k, const std::string& p, const AdError& e) override {
    lines.push_back("play-failed " + Kind(k) + " " + p);
    errors.push_back(e.code);
  }
  void OnAdClosed(AdKind k, const std::string& p, bool reward) override {
    lines.push_back("closed " + Kind(k) + " " + p + (reward ? " reward" : " no-reward"));
  }
  std::vector<std::string> Take() {
    // A moved-from vector has an unspecified content; the clear below makes sure the next Take
    // returns new events alone.
    auto taken = std::move(lines);
    lines.clear();
    return taken;
  }
};

class PanelLog : public eng::AdPresenter {
 public:
  // Never drained: a test compares every panel call since its start, in order.
  std::vector<std::string> lines;
  void Open(AdKind k, const std::string& p) override { lines.push_back("open " + Kind(k) + " " + p); }
  void ShowCountdown(int s) override { lines.push_back(std::to_string(s)); }
  void ShowCloseButton(bool reward) override { lines.push_back(reward ? "close+reward" : "close"); }
  void Hide() override { lines.push_back("hide"); }
};

using Lines = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so the logs start empty and no network is carried
// over.
class LocalAds : public ::testing::Test {
 protected:
  // May be called when a network already exists: the old one is replaced, while both event logs
  // and the panel log keep what they hold.
  void Make(const LocalAdNetworkOptions& options = {}) {
    net = std::make_unique<LocalAdNetwork>(options, &panel);
    net->Initialise({"a1234567890abc", "0123456789abcdef0123456789abcdef", "AppStore", "AppStore_sub", {}, true});
    net->SetListener(AdKind::kRewarded, &rewarded);
    net->SetListener(AdKind::kInterstitial, &interstitial);
  }
  // Runs `seconds` of frames at 64 per second.
  void Run(double seconds) {
    // 1/64 is exact in binary, so frame times add up without rounding error. Lengths round to
    // whole frames: 0.25 s is 16 frames, 5.1 s is 326 frames or 5.09375 s.
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 64)); ++i) net->Update(1.0 / 64);
  }
  // Leaves the "loaded" line in the log, so callers either Take it or expect it later. The ASSERT
  // returns from this helper alone; the calling test carries on after a failure.
  void LoadAndWait(AdKind kind, const char* placement) {
    net->Load(kind, placement);
    Run(1.0);
    ASSERT_TRUE(net->IsReady(kind, placement));
  }

  std::unique_ptr<LocalAdNetwork> net;
  EventLog rewarded, interstitial;
  PanelLog panel;
};

TEST_F(LocalAds, RewardedVideoWatchedToTheEndPaysOnClose) {
  Make();
  net->Load(AdKind::kRewarded, kVideo);
  EXPECT_FALSE(net->IsReady(AdKind::kRewarded, kVideo));
  Run(0.25);
  EXPECT_FALSE(net->IsReady(AdKind::kRewarded, kVideo));
  EXPECT_TRUE(rewarded.lines.empty());
  // 32 frames have now run, exactly 0.5 s. Together with the check after 16 frames this puts the
  // load time above 0.25 s and at most 0.5 s.
  Run(0.25);
  EXPECT_TRUE(net->IsReady(AdKind::kRewarded, kVideo));
  EXPECT_EQ(rewarded.Take(), Lines{"loaded rv b1234567890abc"});

  net->Show(AdKind::kRewarded, kVideo);
  EXPECT_TRUE(net->IsShowing());
  EXPECT_FALSE(net->IsReady(AdKind::kRewarded, kVideo));  // an ad plays once
  EXPECT_TRUE(rewarded.lines.empty()) << "events wait for Update";
  // A zero step delivers waiting events without moving the playback clock.
  net->Update(0);
  EXPECT_EQ(rewarded.Take(), Lines{"opened rv b1234567890abc"});

  // 14.9 s rounds to 954 frames, 14.90625 s, just short of the end. The 13 frames of the next Run
  // bring it to 15.109375 s, so the end falls between the two checks.
  Run(14.9);
  EXPECT_TRUE(rewarded.lines.empty());
  Run(0.2);
  EXPECT_EQ(rewarded.Take(), (Lines{"rewarded b1234567890abc", "ended rv b1234567890abc"}));
  EXPECT_TRUE(net->IsShowing()) << "the panel stays until closed";
  Run(3);
  EXPECT_TRUE(rewarded.lines.empty());

  net->PressClose();
  EXPECT_FALSE(net->IsShowing());
  net->Update(0);
  EXPECT_EQ(rewarded.Take(), Lines{"closed rv b1234567890abc reward"});
  // The panel hears each second once, not once per frame, and there is no "0": the close button
  // takes its place.
  EXPECT_EQ(panel.lines, (Lines{"open rv b1234567890abc", "15", "14", "13", "12", "11", "10", "9", "8", "7", "6",
                                "5", "4", "3", "2", "1", "close+reward", "hide"}));
}

TEST_F(LocalAds, ClosedBeforeTheEndPaysNothing) {
  Make();
  LoadAndWait(AdKind::kRewarded, kVideo);
  rewarded.Take();
  net->Show(AdKind::kRewarded, kVideo);
  Run(5);
  net->PressClose();
  // Long enough to pass the 15 s mark if playback went on after the close; a late reward or
  // countdown number would then show up below.
  Run(20);
  EXPECT_EQ(rewarded.Take(), (Lines{"opened rv b1234567890abc", "closed rv b1234567890abc no-reward"}));
  EXPECT_EQ(panel.lines.back(), "hide");
}

TEST_F(LocalAds, InterstitialCountsDownThenOffersClose) {
  Make();
  LoadAndWait(AdKind::kInterstitial, kInter);
  net->Show(AdKind::kInterstitial, kInter);
  // 326 frames, 5.09375 s: just past the five-second countdown, so the close counts as one after
  // the end.
  Run(5.1);
  net->PressClose();
  net->Update(0);
  // Even an interstitial watched to its end closes without a reward.
  EXPECT_EQ(interstitial.Take(), (Lines{"loaded is c1234567890abc", "opened is c1234567890abc",
                                        "ended is c1234567890abc", "closed is c1234567890abc no-reward"}));
  EXPECT_TRUE(rewarded.lines.empty());
  EXPECT_EQ(panel.lines, (Lines{"open is c1234567890abc", "5", "4", "3", "2", "1", "close", "hide"}));
}

// The switches of the options, each on its own ad kind while the other kind keeps working.
TEST_F(LocalAds, NoAdReadyNeverLoadsAndShowFails) {
  LocalAdNetworkOptions options;
  options.rewarded.noAdReady = true;
  Make(options);
  net->Load(AdKind::kRewarded, kVideo);
  // Far longer than a load takes. The request stays unanswered, with neither success nor failure,
  // unlike failLoad.
  Run(60);
  EXPECT_FALSE(net->IsReady(AdKind::kRewarded, kVideo));
  EXPECT_TRUE(rewarded.lines.empty());
  net->Show(AdKind::kRewarded, kVideo);
  net->Update(0);
  EXPECT_EQ(rewarded.Take(), Lines{"play-failed rv b1234567890abc"});
  EXPECT_EQ(rewarded.errors, std::vector<int>{LocalAdNetwork::kNotReady});
  EXPECT_TRUE(panel.lines.empty());
  // The same network still loads the other kind, so the switch acts on rewarded ads alone.
  LoadAndWait(AdKind::kInterstitial, kInter);
}

TEST_F(LocalAds, FailLoadReportsEveryLoad) {
  LocalAdNetworkOptions options;
  options.rewarded.failLoad = true;
  Make(options);
  // The second round shows that a failed load does not block the next request for the same
  // placement.
  for (int i = 0; i < 2; ++i) {
    net->Load(AdKind::kRewarded, kVideo);
    Run(1);
  }
  EXPECT_EQ(rewarded.Take(), (Lines{"load-failed rv b1234567890abc", "load-failed rv b1234567890abc"}));
  EXPECT_EQ(rewarded.errors, (std::vector<int>{LocalAdNetwork::kNoFill, LocalAdNetwork::kNoFill}));
  EXPECT_FALSE(net->IsReady(AdKind::kRewarded, kVideo));

  options.rewarded.failLoad = false;  // switched back at run time
  net->SetOptions(options);
  LoadAndWait(AdKind::kRewarded, kVideo);
}

TEST_F(LocalAds, FailPlayUsesUpTheAdAndNeverOpens) {
  LocalAdNetworkOptions options;
  options.rewarded.failPlay = true;
  Make(options);
  LoadAndWait(AdKind::kRewarded, kVideo);
  rewarded.Take();
  net->Show(AdKind::kRewarded, kVideo);
  // The failure is decided inside Show, before any Update; just its event waits.
  EXPECT_FALSE(net->IsShowing());
  Run(20);
  EXPECT_EQ(rewarded.Take(), Lines{"play-failed rv b1234567890abc"});
  EXPECT_EQ(rewarded.errors, std::vector<int>{LocalAdNetwork::kPlaybackFailed});
  // A failed playback consumes the ad, whereas a show refused because another ad is on screen
  // keeps it.
  EXPECT_FALSE(net->IsReady(AdKind::kRewarded, kVideo));
  EXPECT_TRUE(panel.lines.empty());
}

TEST_F(LocalAds, MisuseIsReportedAsEvents) {
  net = std::make_unique<LocalAdNetwork>(LocalAdNetworkOptions{}, &panel);
  net->SetListener(AdKind::kRewarded, &rewarded);
  net->Load(AdKind::kRewarded, kVideo);  // before Initialise
  // No time passes here, so this failure does not wait for the load delay.
  net->Update(0);
  EXPECT_EQ(rewarded.Take(), Lines{"load-failed rv b1234567890abc"});
  EXPECT_EQ(rewarded.errors, std::vector<int>{LocalAdNetwork::kNotInitialised});

  Make();
  LoadAndWait(AdKind::kRewarded, kVideo);
  LoadAndWait(AdKind::kInterstitial, kInter);
  net->Load(AdKind::kRewarded, kVideo);  // ready already: nothing new
  net->Update(0);
  EXPECT_EQ(rewarded.Take(), Lines{"loaded rv b1234567890abc"});
  net->Show(AdKind::kRewarded, kVideo);
  net->Show(AdKind::kInterstitial, kInter);  // one ad on screen at a time
  net->Update(0);
  // The refusal goes to the listener of the kind that was asked for, not to that of the ad on
  // screen.
  EXPECT_EQ(interstitial.Take(), (Lines{"loaded is c1234567890abc", "play-failed is c1234567890abc"}));
  EXPECT_TRUE(net->IsReady(AdKind::kInterstitial, kInter)) << "a refused show keeps the ad";
  EXPECT_EQ(rewarded.Take(), Lines{"opened rv b1234567890abc"});
  net->PressClose();
  net->PressClose();  // nothing on screen any more
  net->Update(0);
  EXPECT_EQ(rewarded.Take(), Lines{"closed rv b1234567890abc no-reward"});
}

// A listener that answers every failure with a new request, as ad controllers do, gets one answer per
// frame instead of a loop inside one Update.
TEST_F(LocalAds, ListenerRequestsFromCallbacksWaitForTheNextUpdate) {
  // Calls Load from inside the callback. If Update also delivered events queued during delivery,
  // it would never return, because each answer creates the next request.
  struct Retrier : EventLog {
    LocalAdNetwork* net = nullptr;
    void OnAdLoadFailed(AdKind k, const std::string& p, const AdError& e) override {
      EventLog::OnAdLoadFailed(k, p, e);
      net->Load(k, p);
    }
  } retrier;
  // Left without Initialise on purpose, so every load fails and the retries never run out.
  net = std::make_unique<LocalAdNetwork>(LocalAdNetworkOptions{}, &panel);
  retrier.net = net.get();
  net->SetListener(AdKind::kRewarded, &retrier);
  net->Load(AdKind::kRewarded, kVideo);
  for (int frame = 1; frame <= 3; ++frame) {
    net->Update(1.0 / 64);
    // The Load before the loop is answered in frame 1, its retry in frame 2 and so on: n frames
    // give n lines.
    EXPECT_EQ(retrier.lines.size(), static_cast<std::size_t>(frame));
  }
}

TEST_F(LocalAds, BadFrameTimesDoNotAdvanceTime) {
  Make();
  net->Load(AdKind::kRewarded, kVideo);
  // Each value would do its own harm if added to a clock: -1 would make the load a second late,
  // NaN would make every comparison false, and positive infinity would finish the load at once.
  for (double dt : {-1.0, std::nan(""), -std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity()})
    net->Update(dt);
  EXPECT_FALSE(net->IsReady(AdKind::kRewarded, kVideo));
  // The usual 32 frames are still enough, so the bad steps took no time away either.
  Run(0.5);
  EXPECT_TRUE(net->IsReady(AdKind::kRewarded, kVideo));
}

TEST_F(LocalAds, LocationAnswersOnUpdate) {
  LocalAdNetworkOptions options;
  options.euTraffic = true;
  options.consent = eng::AdConsent::kUnknown;
  Make(options);
  int answers = 0;
  bool inEu = false;
  // The callback writes to locals by reference, so it must be answered before the test ends. The
  // two Updates below also show that one request gets one answer.
  net->RequestLocation([&](bool eu) {
    ++answers;
    inEu = eu;
  });
  EXPECT_EQ(answers, 0);
  net->Update(0);
  net->Update(0);
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(inEu);
  EXPECT_TRUE(net->IsEuTraffic());
  EXPECT_EQ(net->Consent(), eng::AdConsent::kUnknown);
}

}  // namespace
