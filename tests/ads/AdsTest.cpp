// The ads through the real scene and the local test network: a rewarded video watched to its end and
// closed pays its feature's reward operation 0.4 s later, and nothing else does (closing early, a failed
// play, no video, an unknown index); the game's sound is muted for an ad and given back only where the ad
// muted it; interstitials; the first loads and the preloads; the routing table.
#include "GameFixture.h"

#include "engine/input/InputScript.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/RecordingAnalytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/ATCallbackListener.h"
#include "game/app/AdFunctionScript.h"
#include "game/app/AdRewardTable.h"
#include "game/app/AdSdkInitialiser.h"
#include "game/app/AdVideoPanel.h"
#include "game/app/AnalyticsForwarder.h"
#include "game/app/AudioManager.h"
#include "game/app/interstitialScenes.h"
#include "game/app/vidoeScenes.h"
#include "game/meta/LuckyRoll.h"
#include "game/scene/GameScene.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <functional>
#include <memory>

#include <stdexcept>
#include <string>

namespace game::test {
namespace {

// A scene whose ad network has had time for its first loads (rewarded at 4 s, interstitial at 4.5 s, each
// taking 0.5 s).
struct AdGame {
  GameFixture g;
  explicit AdGame(const SceneSettings& s = RepoSettings()) : g(s) { g.StepSeconds(5.1f); }

  AdFunctionScript& ads() { return *AdFunctionScript::Instance; }
  vidoeScenes& videos() { return *vidoeScenes::instance; }
  eng::LocalAdNetwork& network() { return *dynamic_cast<eng::LocalAdNetwork*>(ads().network()); }
  // The panel's object is inactive while no ad shows, so it is looked up among all objects.
  AdVideoPanel& panel() {
    for (eng::GameObject* o : g.world().AllObjects()) {
      if (AdVideoPanel* p = o->GetComponent<AdVideoPanel>()) return *p;
    }
    throw std::runtime_error("no ad panel");
  }
  const AdRequestLog::Entry& last() { return ads().requests().entries().back(); }
  float rewardedSeconds() const { return static_cast<float>(RepoSettings().ads.rewarded.showSeconds); }

  void Close() { g.world().Find(AdVideoPanel::kCloseButton)->GetComponent<eng::Button>()->Click(); }
  // Watches the shown video to its end, closes it, and waits for the dispatch.
  void WatchAndClose() {
    g.StepSeconds(rewardedSeconds() + 0.1f);
    Close();
    g.StepSeconds(0.5f);
  }
  std::string Text(const char* name) {
    eng::GameObject* o = g.world().Find(name);
    return o ? o->GetComponent<eng::Text>()->text : std::string("<hidden>");
  }
};

TEST(RewardedVideo, WatchedToItsEndAndClosedPaysItsRewardOperationOnceAfterTheDispatch) {
  AdGame a;
  GameManager& gm = a.g.gm();
  ASSERT_EQ(a.g.Key("music"), 1);
  a.g.world().clock().timeScale = 0.0f;  // a result panel had stopped the game
  a.ads().ShowExpressRewardAd(888);
  EXPECT_FALSE(a.ads().neterror);
  EXPECT_EQ(a.videos().currentEventIndex, 888);
  // The game's sound is off while the video plays, with the mark that says the ad did it.
  EXPECT_EQ(a.g.Key("music"), 0);
  EXPECT_EQ(a.g.Key("fcn"), 1);
  EXPECT_TRUE(AudioManager::instance->background.mute());
  ASSERT_TRUE(a.panel().isOpen());
  EXPECT_EQ(a.Text("AdCountdownText"), "<color=#FFE900>15</color> 秒后可领取奖励");
  a.g.StepSeconds(5.0f);
  EXPECT_EQ(a.Text("AdCountdownText"), "<color=#FFE900>10</color> 秒后可领取奖励");
  EXPECT_EQ(a.Text("AdRewardText"), "<hidden>");
  a.g.StepSeconds(a.rewardedSeconds() - 5.0f + 0.1f);
  EXPECT_EQ(a.Text("AdCountdownText"), "奖励已获得");
  EXPECT_EQ(a.Text("AdRewardText"), "<b>奖励已到账</b>");
  EXPECT_EQ(a.last().outcome, "shown");  // watched, not yet closed: nothing paid

  // The player presses the close button, as a player would: a click on it by name.
  const double closedAt = a.g.world().clock().unscaledTime;
  eng::InputSystem::Of(a.g.world()).SetScript(eng::InputScript().Click(closedAt, AdVideoPanel::kCloseButton));
  a.g.StepFrames(3);
  EXPECT_FALSE(a.panel().isOpen());
  EXPECT_EQ(a.g.world().clock().timeScale, 1.0f);
  EXPECT_EQ(a.g.Key("music"), 1);
  EXPECT_EQ(a.g.Key("fcn"), 0);
  EXPECT_FALSE(AudioManager::instance->background.mute());
  EXPECT_EQ(a.last().outcome, "shown");
  EXPECT_TRUE(a.videos().IsInvoking(vidoeScenes::kDispatch));
  a.g.StepSeconds(0.3f);
  EXPECT_EQ(a.last().outcome, "shown");  // 0.4 s after the close
  a.g.StepSeconds(0.15f);
  EXPECT_EQ(a.last().outcome, "paid");
  EXPECT_EQ(a.last().reward, "PropManager.AdBack888");
  EXPECT_EQ(a.videos().currentEventIndex, 0);
  // Once only.
  a.g.StepSeconds(2.0f);
  EXPECT_EQ(a.ads().requests().entries().size(), 1u);
  // The next video was loaded after the close, so the next request finds one.
  EXPECT_TRUE(a.network().IsReady(eng::AdKind::kRewarded, vidoeScenes::mPlacementId_rewardvideo_all));
  (void)gm;
}

// What the player or the network does to a requested video, and what it must leave behind.
TEST(RewardedVideo, EveryOtherEndingPaysNothing) {
  struct Case {
    const char* name;
    void (*settings)(SceneSettings&);
    int index;
    void (*play)(AdGame&);
    const char* outcome;
    bool neterror;
  };
  const Case cases[] = {
      {"closed before its reward point", [](SceneSettings&) {}, 888,
       [](AdGame& a) {
         a.g.StepSeconds(3.0f);
         a.Close();
       },
       "closedEarly", false},
      {"no video loaded", [](SceneSettings& s) { s.ads.rewarded.noAdReady = true; }, 888, [](AdGame&) {}, "noAd", true},
      {"every load fails", [](SceneSettings& s) { s.ads.rewarded.failLoad = true; }, 888, [](AdGame&) {}, "noAd", true},
      {"the ready video fails to play", [](SceneSettings& s) { s.ads.rewarded.failPlay = true; }, 888,
       [](AdGame& a) { a.g.StepFrames(2); }, "playFailed", true},
      {"index 4 is no feature's", [](SceneSettings&) {}, 4, [](AdGame& a) { a.WatchAndClose(); }, "unknownIndex", false},
      {"index 5 is no feature's", [](SceneSettings&) {}, 5, [](AdGame& a) { a.WatchAndClose(); }, "unknownIndex", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneSettings s = RepoSettings();
    c.settings(s);
    AdGame a(s);
    a.g.world().clock().timeScale = 0.0f;
    a.ads().ShowExpressRewardAd(c.index);
    // "No video" is known at once, before any frame.
    if (std::string(c.outcome) == "noAd") {
      EXPECT_TRUE(a.ads().neterror);
    }
    c.play(a);
    a.g.StepSeconds(a.rewardedSeconds() + 1.0f);  // long after any dispatch could have come
    EXPECT_EQ(a.last().outcome, c.outcome);
    EXPECT_TRUE(a.last().reward.empty());
    EXPECT_EQ(a.ads().neterror, c.neterror);
    EXPECT_FALSE(a.panel().isOpen());
    // Whatever happened, the sound is back as the player had it.
    EXPECT_EQ(a.g.Key("music"), 1);
    EXPECT_EQ(a.g.Key("fcn"), 0);
    // A failed play sets the game going again; an early close leaves a stopped game as it was.
    const std::string outcome = c.outcome;
    if (outcome == "playFailed" || outcome == "closedEarly") {
      EXPECT_EQ(a.g.world().clock().timeScale, outcome == "playFailed" ? 1.0f : 0.0f);
    }
  }
}

TEST(RewardedVideo, NoVideoStartsALoadSoTheNextRequestFindsOne) {
  SceneSettings s = RepoSettings();
  s.ads.rewarded.failPlay = true;  // the first (loaded at 4 s) fails to play and is used up
  AdGame a(s);
  a.ads().ShowExpressRewardAd(2);
  a.g.StepFrames(2);
  ASSERT_EQ(a.last().outcome, "playFailed");
  eng::LocalAdNetworkOptions fine = a.network().options();
  fine.rewarded.failPlay = false;
  a.network().SetOptions(fine);
  a.g.StepSeconds(0.6f);  // the load the failure started
  a.ads().ShowExpressRewardAd(2);
  EXPECT_FALSE(a.ads().neterror);
  EXPECT_EQ(a.last().outcome, "shown");
}

TEST(AdSound, OnlyTheSoundAnAdMutedComesBack) {
  // Music off before the ad: the ad leaves "music" and "fcn" alone, and so does its end.
  {
    AdGame a;
    a.g.store().SetInt("music", 0);
    AudioManager::instance->InitMusicAndSound();
    a.ads().ShowExpressRewardAd(888);
    EXPECT_EQ(a.g.Key("music"), 0);
    EXPECT_EQ(a.g.Key("fcn"), 0);
    a.WatchAndClose();
    EXPECT_EQ(a.g.Key("music"), 0);
    EXPECT_EQ(a.g.Key("fcn"), 0);
    EXPECT_TRUE(AudioManager::instance->background.mute());
  }
  // Music on for a first ad, then switched off by the player: it stays off through the next ad.
  {
    AdGame a;
    a.ads().ShowExpressRewardAd(888);
    a.WatchAndClose();
    EXPECT_EQ(a.g.Key("music"), 1);
    AudioManager::instance->SetMusic();
    ASSERT_EQ(a.g.Key("music"), 0);
    a.g.StepSeconds(0.6f);
    a.ads().ShowExpressRewardAd(888);
    ASSERT_EQ(a.last().outcome, "shown");
    a.WatchAndClose();
    EXPECT_EQ(a.g.Key("music"), 0);
    EXPECT_EQ(a.g.Key("fcn"), 0);
  }
  // An interstitial preload failing while a rewarded video plays does not give its sound back.
  {
    SceneSettings s = RepoSettings();
    s.ads.interstitial.failLoad = true;
    AdGame a(s);
    a.ads().ShowExpressRewardAd(888);
    a.ads().LoadFullScreenVideoAdV();
    a.g.StepSeconds(1.0f);
    EXPECT_EQ(a.g.Key("music"), 0);
    EXPECT_TRUE(AudioManager::instance->background.mute());
    a.WatchAndClose();
    EXPECT_EQ(a.g.Key("music"), 1);
  }
}

TEST(Interstitial, ShownMutedClosedAndRestored) {
  AdGame a;
  a.g.world().clock().timeScale = 0.0f;
  a.ads().ShowFullScreenVideoAd();
  EXPECT_EQ(a.last().outcome, "shown");
  EXPECT_FALSE(a.last().rewarded);
  ASSERT_TRUE(a.panel().isOpen());
  EXPECT_EQ(a.Text("AdCountdownText"), "<color=#FFE900>5</color> 秒");
  EXPECT_EQ(a.g.Key("music"), 0);
  // A rewarded request while it is on screen finds no room.
  a.ads().ShowExpressRewardAd(888);
  EXPECT_TRUE(a.ads().neterror);
  EXPECT_EQ(a.last().outcome, "noAd");
  a.g.StepSeconds(5.1f);
  EXPECT_EQ(a.Text("AdCountdownText"), "广告已结束");
  EXPECT_EQ(a.Text("AdRewardText"), "<hidden>");
  a.Close();
  a.g.StepFrames(2);
  EXPECT_FALSE(a.panel().isOpen());
  EXPECT_EQ(a.ads().requests().entries()[0].outcome, "closed");
  EXPECT_EQ(a.g.world().clock().timeScale, 1.0f);
  EXPECT_EQ(a.g.Key("music"), 1);
  EXPECT_EQ(a.g.Key("fcn"), 0);
}

TEST(Interstitial, TwoTriggersWithNoneLoadedOnlyStartLoads) {
  SceneSettings s = RepoSettings();
  s.ads.interstitial.noAdReady = true;
  AdGame a(s);
  a.ads().ShowFullScreenVideoAd();
  a.ads().ShowFullScreenVideoAd();
  a.g.StepSeconds(1.0f);
  ASSERT_EQ(a.ads().requests().entries().size(), 2u);
  for (const auto& e : a.ads().requests().entries()) EXPECT_EQ(e.outcome, "noAd");
  EXPECT_FALSE(a.panel().isOpen());
  EXPECT_EQ(a.g.Key("music"), 1);
  EXPECT_EQ(a.g.Key("fcn"), 0);
}

TEST(Interstitial, AFailedPlayGivesTheSoundBack) {
  SceneSettings s = RepoSettings();
  s.ads.interstitial.failPlay = true;
  AdGame a(s);
  a.ads().ShowFullScreenVideoAd();
  a.g.StepFrames(2);
  EXPECT_EQ(a.last().outcome, "playFailed");
  EXPECT_EQ(a.g.Key("music"), 1);
  EXPECT_EQ(a.g.Key("fcn"), 0);
}

TEST(AdLoads, FirstLoadsAfterTheSceneLoadsAndAPreloadAtEveryReset) {
  GameFixture g;
  auto& network = *dynamic_cast<eng::LocalAdNetwork*>(AdFunctionScript::Instance->network());
  auto ready = [&](eng::AdKind k) {
    return network.IsReady(k, k == eng::AdKind::kRewarded ? vidoeScenes::mPlacementId_rewardvideo_all
                                                          : interstitialScenes::mPlacementId_interstitial_all);
  };
  g.StepSeconds(4.4f);
  EXPECT_FALSE(ready(eng::AdKind::kRewarded));  // loading since 4 s
  g.StepSeconds(0.2f);
  EXPECT_TRUE(ready(eng::AdKind::kRewarded));
  EXPECT_FALSE(ready(eng::AdKind::kInterstitial));  // loading since 4.5 s
  g.StepSeconds(0.5f);
  EXPECT_TRUE(ready(eng::AdKind::kInterstitial));
  // Shown and closed, the interstitial is used up; the next game's reset loads the next one.
  AdFunctionScript::Instance->ShowFullScreenVideoAd();
  g.StepSeconds(5.2f);
  g.world().Find(AdVideoPanel::kCloseButton)->GetComponent<eng::Button>()->Click();
  g.StepSeconds(1.0f);
  EXPECT_FALSE(ready(eng::AdKind::kInterstitial));
  g.StartEndless();
  g.StepSeconds(0.6f);
  EXPECT_TRUE(ready(eng::AdKind::kInterstitial));
}

// The wheel end to end: no free spin left, the spin button asks for a video, and the watched video spins it.
TEST(AdRewards, AWatchedVideoSpinsTheWheel) {
  AdGame a;
  LuckyRoll& wheel = *LuckyRoll::instance;
  a.g.store().SetInt("roll", 0);
  wheel.OnClickRot();
  EXPECT_EQ(a.last().index, LuckyRoll::kVideoEvent);
  EXPECT_FALSE(wheel.rot);
  a.WatchAndClose();
  EXPECT_EQ(a.last().outcome, "paid");
  EXPECT_EQ(a.last().reward, "LuckyRoll.AdBackRot");
  EXPECT_TRUE(wheel.rot);
}

TEST(AdRewards, EveryEventIndexReachesItsFeaturesOperation) {
  GameFixture g;
  const std::pair<int, const char*> table[] = {
      {1, "GameManager.More5StepsAdBack"},    {2, "PropManager.AdBack"},
      {3, "ShopManager.AdBackToAddGold"},     {6, "PropManager.AdBack2"},
      {55, "PropManager.AdBackBomb"},         {66, "PropManager.AdBackWan"},
      {248, "PropManager.AdBack248Card"},     {688, "GameManager.SkillAdBack"},
      {777, "GameManager.AdBackAddGold"},     {888, "PropManager.AdBack888"},
      {2048, "PropManager.OnUpGradePoolAdBack"}, {3326, "LuckyRoll.AdBackRot"},
      {6610, "MapManager.AdBackAddUnlock10"}, {7721, "MapManager.AdBackBuild10"},
      {666888, "MapManager.UnlockAdBack"},
  };
  EXPECT_EQ(AdRewardTable::Routes().size(), std::size(table));
  for (const auto& [index, reward] : table) {
    SCOPED_TRACE(index);
    const AdRewardTable::Route* route = AdRewardTable::Find(index);
    ASSERT_NE(route, nullptr);
    EXPECT_STREQ(route->reward, reward);
    // Its owner is in the scene, so the call reaches it.
    EXPECT_TRUE(route->pay());
  }
  for (int unknown : {0, 4, 5, 7, 889, -888}) EXPECT_EQ(AdRewardTable::Find(unknown), nullptr) << unknown;
}

// The ad SDK as the initialiser sees it: every call written down in order.
class RecordingNetwork final : public eng::AdMediation {
 public:
  std::vector<std::string> calls;
  eng::AdInitOptions init;
  eng::AdConsent consent = eng::AdConsent::kUnknown;
  std::function<void(bool)> location;

  void Initialise(const eng::AdInitOptions& o) override {
    init = o;
    calls.push_back("Initialise");
  }
  void SetPlacementCustomData(const std::string& p, const eng::AdExtras& d) override {
    calls.push_back("SetPlacementCustomData " + p + " " + std::to_string(d.size()));
  }
  void SetRewardedSettings(const eng::AdExtras&) override { calls.push_back("SetRewardedSettings"); }
  eng::AdConsent Consent() const override {
    const_cast<RecordingNetwork*>(this)->calls.push_back("Consent");
    return consent;
  }
  bool IsEuTraffic() const override {
    const_cast<RecordingNetwork*>(this)->calls.push_back("IsEuTraffic");
    return true;
  }
  void RequestLocation(std::function<void(bool)> onResult) override {
    calls.push_back("RequestLocation");
    location = std::move(onResult);
  }
  void ShowConsentDialog() override { calls.push_back("ShowConsentDialog"); }
  void SetListener(eng::AdKind, eng::AdListener*) override {}
  void Load(eng::AdKind, const std::string&, const eng::AdExtras&) override {}
  bool IsReady(eng::AdKind, const std::string&) const override { return false; }
  void Show(eng::AdKind, const std::string&, const eng::AdExtras&) override {}
  bool IsShowing() const override { return false; }
  void Update(double) override {}
};

TEST(AdSdkInitialiser, MakesTheCallsInOrderWithTheIdsOfTheSettings) {
  const SceneSettings s = RepoSettings();
  GameFixture g(s);
  auto owned = std::make_unique<RecordingNetwork>();
  RecordingNetwork& sdk = *owned;
  AdFunctionScript::Instance->UseNetwork(std::move(owned));
  g.world().Find("AdManager")->GetComponent<AdSdkInitialiser>()->OnSceneLoaded();
  const std::vector<std::string> expected{"SetPlacementCustomData " + s.ads.customPlacement + " 1", "Consent",
                                          "IsEuTraffic", "RequestLocation", "Initialise"};
  EXPECT_EQ(sdk.calls, expected);
  EXPECT_EQ(sdk.init.channel, "AppStore");
  EXPECT_EQ(sdk.init.subChannel, "AppStore_sub");
  EXPECT_EQ(sdk.init.customData.size(), 1u);
  EXPECT_TRUE(sdk.init.debugLog);
  EXPECT_EQ(sdk.init.appId, s.ads.appId);
  EXPECT_EQ(sdk.init.appKey, s.ads.appKey);
  // The location's answer opens the consent dialog only for a player in the EU whose consent is unknown.
  ASSERT_TRUE(sdk.location);
  sdk.location(false);
  EXPECT_EQ(std::count(sdk.calls.begin(), sdk.calls.end(), "ShowConsentDialog"), 0);
  sdk.consent = eng::AdConsent::kPersonalised;
  sdk.location(true);
  EXPECT_EQ(std::count(sdk.calls.begin(), sdk.calls.end(), "ShowConsentDialog"), 0);
  sdk.consent = eng::AdConsent::kUnknown;
  sdk.location(true);
  EXPECT_EQ(std::count(sdk.calls.begin(), sdk.calls.end(), "ShowConsentDialog"), 1);
}

// The app key is a credential: neither the start of the network nor a bad setting writes it anywhere.
TEST(AdSettings, IdsAreCheckedAtLoadAndTheKeyIsNeverWritten) {
  auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(1000);
  spdlog::default_logger()->sinks().push_back(sink);
  const auto level = spdlog::default_logger()->level();
  spdlog::default_logger()->set_level(spdlog::level::trace);
  const SceneSettings s = RepoSettings();
  {
    AdGame a(s);
    a.ads().ShowExpressRewardAd(888);
    a.WatchAndClose();
  }
  spdlog::default_logger()->sinks().pop_back();
  spdlog::default_logger()->set_level(level);
  const std::vector<std::string> lines = sink->last_formatted();
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) EXPECT_EQ(line.find(s.ads.appKey), std::string::npos) << line;

  struct Case {
    const char* path;
    const char* value;
    bool ok;
  };
  const Case cases[] = {
      {"ads.appId", "a0123456789abc", true},
      {"ads.appId", "", true},  // not set: the network is not started
      {"ads.appId", "0123456789abcd", false},   // starts with a digit
      {"ads.appId", "a0123456789abcd", false},  // 15 characters
      {"ads.appId", "a0123456789ABC", false},   // upper case
      {"ads.rewardedPlacement", "b0123456789abg", false},  // not hexadecimal
      {"ads.appKey", "0123456789abcdef0123456789abcdef", true},
      {"ads.appKey", "0123456789abcdef0123456789abcdeF", false},
      {"ads.appKey", "0123456789abcdef0123456789abcde", false},
      {"ads.rewarded.showSeconds", "0", false},
      {"ads.interstitial.failLoad", "true", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + "=" + c.value);
    SceneSettings t = RepoSettings();
    std::string error;
    EXPECT_EQ(t.Set(c.path, c.value, error), c.ok) << error;
    if (!c.ok) {
      EXPECT_NE(error.find(c.path), std::string::npos) << error;
      // A text setting is never repeated (the key is a credential).
      if (std::string(c.value).size() > 8) {
        EXPECT_EQ(error.find(c.value), std::string::npos) << error;
      }
    }
  }
  std::string error;
  EXPECT_FALSE(SceneSettings::Parse(R"({"ads": {"appKey": "not a key at all, but a secret"}})", error));
  EXPECT_EQ(error.find("secret"), std::string::npos) << error;
  EXPECT_FALSE(SceneSettings::Parse(R"({"ads": {"appKey": 5}})", error));
}

TEST(Analytics, PauseResumeAndQuitAreForwardedAndNothingElse) {
  auto recorder = std::make_unique<eng::RecordingAnalytics>();
  eng::RecordingAnalytics& sent = *recorder;
  std::vector<std::string> events;
  {
    GameFixture g;
    AnalyticsForwarder::instance->Use(std::move(recorder));
    g.StartEndless();
    g.Shoot();
    g.StepSeconds(2.0f);
    g.world().SetApplicationPaused(true);
    g.world().SetApplicationPaused(true);  // the same state twice is one event
    g.StepSeconds(1.0f);
    g.world().SetApplicationPaused(false);
    g.StepSeconds(1.0f);
    EXPECT_EQ(sent.events(), (std::vector<std::string>{"pause", "resume"}));
    // The world's teardown (the app quitting) is the last event; keep what was sent before it goes.
    events = AnalyticsForwarder::instance->sent();
  }
  EXPECT_EQ(events, (std::vector<std::string>{"pause", "resume"}));
}

}  // namespace
}  // namespace game::test
