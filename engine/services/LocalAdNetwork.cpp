// The local ad network's state machine. Per placement: idle, loading (a timer) or ready. At most one ad on
// screen. Presenter calls happen at once (they are drawing); listener events are queued and delivered in
// Update, each batch as it stood when Update began, so a listener that reacts by loading or showing again
// sees the outcome on a later frame and can never loop within one.
#include "engine/services/LocalAdNetwork.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "engine/services/LogAdPresenter.h"

namespace eng {

namespace {

enum class EventType { kLoaded, kLoadFailed, kOpened, kRewarded, kPlayEnded, kPlayFailed, kClosed };

// Owns copies of its strings, since the caller's may be gone when Deliver runs. Only kClosed uses
// rewardEarned.
struct Event {
  EventType type;
  AdKind kind;
  std::string placement;
  AdError error;
  bool rewardEarned = false;
};

struct Placement {
  enum class State { kIdle, kLoading, kReady } state = State::kIdle;
  double loadLeft = 0;
};

struct OnScreen {
  AdKind kind;
  std::string placement;
  double left = 0;       // seconds of countdown left
  int shownSeconds = 0;  // the whole seconds last shown
  bool ended = false;    // countdown over, close button shown
};

// Rounds up, so the countdown shows 3 from 3.0 down to just above 2.0 seconds left and reaches 0
// only when no time remains.
int WholeSeconds(double seconds) { return seconds > 0 ? static_cast<int>(std::ceil(seconds)) : 0; }

}  // namespace

struct LocalAdNetwork::Impl {
  LocalAdNetworkOptions options;
  LogAdPresenter logPresenter;
  AdPresenter* presenter = &logPresenter;
  bool initialised = false;
  AdListener* listeners[2] = {nullptr, nullptr};
  // Keyed by kind and placement id; a handful of entries.
  std::vector<std::pair<std::pair<AdKind, std::string>, Placement>> placements;
  std::optional<OnScreen> onScreen;
  std::vector<Event> events;
  std::vector<std::function<void(bool)>> locationRequests;

  const LocalAdBehaviour& Behaviour(AdKind kind) const {
    return kind == AdKind::kRewarded ? options.rewarded : options.interstitial;
  }
  // Finds the placement's entry or adds an idle one. The reference lasts only until another entry
  // is added, because growing the vector may move its elements.
  Placement& At(AdKind kind, const std::string& placement) {
    for (auto& [key, value] : placements)
      if (key.first == kind && key.second == placement) return value;
    placements.push_back({{kind, placement}, Placement{}});
    return placements.back().second;
  }
  void Queue(EventType type, AdKind kind, const std::string& placement, AdError error = {}, bool reward = false) {
    events.push_back(Event{type, kind, placement, std::move(error), reward});
  }

  void AdvanceLoads(double dt) {
    for (auto& [key, p] : placements) {
      if (p.state != Placement::State::kLoading) continue;
      // Read on each pass, so SetOptions can change how a load in progress ends, but not the time
      // it has left.
      const LocalAdBehaviour& behaviour = Behaviour(key.first);
      // The load stays in kLoading with its timer frozen and no event; once the option is off it
      // goes on from the time left.
      if (behaviour.noAdReady) continue;
      p.loadLeft -= dt;
      if (p.loadLeft > 0) continue;
      if (behaviour.failLoad) {
        p.state = Placement::State::kIdle;
        Queue(EventType::kLoadFailed, key.first, key.second, {kNoFill, "no fill (local test network set to fail loads)"});
      } else {
        p.state = Placement::State::kReady;
        Queue(EventType::kLoaded, key.first, key.second);
      }
    }
  }

  void AdvanceScreen(double dt) {
    if (!onScreen || onScreen->ended) return;
    onScreen->left -= dt;
    const int seconds = WholeSeconds(onScreen->left);
    // Tells the presenter only when the whole second drops. From a shown 5, a step to 4.2 left
    // stays silent (still 5), while a jump to 2.2 shows 3 and skips 4. Zero isn't shown, as the
    // close button takes its place.
    if (seconds < onScreen->shownSeconds && seconds > 0) presenter->ShowCountdown(seconds);
    onScreen->shownSeconds = seconds;
    if (onScreen->left > 0) return;
    onScreen->ended = true;
    const bool rewarded = onScreen->kind == AdKind::kRewarded;
    // The reward is queued before the play-ended event, so a listener knows of it when the video
    // ends. onScreen stays set until PressClose, so IsShowing remains true after the countdown.
    if (rewarded) Queue(EventType::kRewarded, onScreen->kind, onScreen->placement);
    Queue(EventType::kPlayEnded, onScreen->kind, onScreen->placement);
    presenter->ShowCloseButton(rewarded);
  }

  void Deliver() {
    std::vector<Event> batch;
    // Swapping the queue out first lets listeners call Load or Show while the loop runs: new
    // events go into the emptied vector, not the one being walked. The listener is looked up for
    // each event, so clearing it in a callback drops the rest of its batch.
    batch.swap(events);
    for (const Event& e : batch) {
      AdListener* listener = listeners[e.kind == AdKind::kRewarded ? 0 : 1];
      if (!listener) continue;
      switch (e.type) {
        case EventType::kLoaded: listener->OnAdLoaded(e.kind, e.placement); break;
        case EventType::kLoadFailed: listener->OnAdLoadFailed(e.kind, e.placement, e.error); break;
        case EventType::kOpened: listener->OnAdOpened(e.kind, e.placement); break;
        case EventType::kRewarded: listener->OnAdRewarded(e.placement); break;
        case EventType::kPlayEnded: listener->OnAdPlayEnded(e.kind, e.placement); break;
        case EventType::kPlayFailed: listener->OnAdPlayFailed(e.kind, e.placement, e.error); break;
        case EventType::kClosed: listener->OnAdClosed(e.kind, e.placement, e.rewardEarned); break;
      }
    }
    // Swapped after the events, so a location request made by a listener above is answered in this
    // same Update; one made from a location callback waits for the next.
    std::vector<std::function<void(bool)>> requests;
    requests.swap(locationRequests);
    for (auto& request : requests)
      if (request) request(options.euTraffic);
  }
};

LocalAdNetwork::LocalAdNetwork(const LocalAdNetworkOptions& options, AdPresenter* presenter)
    : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  SetPresenter(presenter);
}

LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::SetOptions(const LocalAdNetworkOptions& options) { impl_->options = options; }

const LocalAdNetworkOptions& LocalAdNetwork::options() const { return impl_->options; }

// Null selects the built-in log presenter, so the pointer is never null. A presenter passed in
// isn't owned and has to stay alive while it is set.
void LocalAdNetwork::SetPresenter(AdPresenter* presenter) {
  impl_->presenter = presenter ? presenter : &impl_->logPresenter;
}

void LocalAdNetwork::Initialise(const AdInitOptions& options) {
  // The app key is a credential: it is checked for presence but never written anywhere.
  spdlog::info("ad: local test network initialised (app id {}, channel {}/{}, app key {})", options.appId,
               options.channel, options.subChannel, options.appKey.empty() ? "missing" : "set");
  impl_->initialised = true;
}

void LocalAdNetwork::SetPlacementCustomData(const std::string& placement, const AdExtras& data) {
  spdlog::debug("ad: custom data for {} ({} entries)", placement, data.size());
}

void LocalAdNetwork::SetRewardedSettings(const AdExtras& settings) {
  spdlog::debug("ad: rewarded settings ({} entries)", settings.size());
}

AdConsent LocalAdNetwork::Consent() const { return impl_->options.consent; }
bool LocalAdNetwork::IsEuTraffic() const { return impl_->options.euTraffic; }

void LocalAdNetwork::RequestLocation(std::function<void(bool inEu)> onResult) {
  impl_->locationRequests.push_back(std::move(onResult));
}

void LocalAdNetwork::ShowConsentDialog() {
  spdlog::info("ad: consent dialog requested (the local test network has none; consent stays as set)");
}

void LocalAdNetwork::SetListener(AdKind kind, AdListener* listener) {
  impl_->listeners[kind == AdKind::kRewarded ? 0 : 1] = listener;
}

void LocalAdNetwork::Load(AdKind kind, const std::string& placement, const AdExtras& /*extras*/) {
  if (!impl_->initialised) {
    // The placement is left untouched, so a Load after Initialise starts normally.
    impl_->Queue(EventType::kLoadFailed, kind, placement, {kNotInitialised, "ad network not initialised"});
    return;
  }
  Placement& p = impl_->At(kind, placement);
  if (p.state != Placement::State::kIdle) return;  // loading or ready already
  p.state = Placement::State::kLoading;
  p.loadLeft = impl_->Behaviour(kind).loadSeconds;
}

bool LocalAdNetwork::IsReady(AdKind kind, const std::string& placement) const {
  // Searches without At, which would add an entry for an unknown placement.
  for (const auto& [key, p] : impl_->placements)
    if (key.first == kind && key.second == placement) return p.state == Placement::State::kReady;
  return false;
}

void LocalAdNetwork::Show(AdKind kind, const std::string& placement, const AdExtras& /*extras*/) {
  // Checked before the placement is touched, so an ad ready for it stays ready for a later Show.
  if (impl_->onScreen) {
    impl_->Queue(EventType::kPlayFailed, kind, placement, {kAlreadyShowing, "another ad is on screen"});
    return;
  }
  Placement& p = impl_->At(kind, placement);
  if (p.state != Placement::State::kReady) {
    impl_->Queue(EventType::kPlayFailed, kind, placement, {kNotReady, "no ad ready"});
    return;
  }
  // Cleared before the failPlay check, so a failed playback uses the ad up too and the next Show
  // needs a new Load.
  p.state = Placement::State::kIdle;  // an ad is shown once
  const LocalAdBehaviour& behaviour = impl_->Behaviour(kind);
  if (behaviour.failPlay) {
    impl_->Queue(EventType::kPlayFailed, kind, placement,
                 {kPlaybackFailed, "playback failed (local test network set to fail shows)"});
    return;
  }
  impl_->onScreen = OnScreen{kind, placement, behaviour.showSeconds, WholeSeconds(behaviour.showSeconds), false};
  impl_->presenter->Open(kind, placement);
  impl_->presenter->ShowCountdown(impl_->onScreen->shownSeconds);
  impl_->Queue(EventType::kOpened, kind, placement);
}

bool LocalAdNetwork::IsShowing() const { return impl_->onScreen.has_value(); }

void LocalAdNetwork::PressClose() {
  if (!impl_->onScreen) return;
  // Moved out and reset first, so IsShowing is already false when the presenter's Hide runs.
  OnScreen closed = std::move(*impl_->onScreen);
  impl_->onScreen.reset();
  impl_->presenter->Hide();
  // Closing during the countdown is allowed: ended is still false then, so the event reports no
  // reward, and AdvanceScreen has queued none.
  impl_->Queue(EventType::kClosed, closed.kind, closed.placement, {},
               closed.ended && closed.kind == AdKind::kRewarded);
}

void LocalAdNetwork::Update(double realSeconds) {
  // A NaN step would end running timers at once, since NaN > 0 is false, and a negative one would
  // lengthen them; both count as zero. Timers advance before Deliver, so events they raise go out
  // in this same call.
  const double dt = std::isfinite(realSeconds) && realSeconds > 0 ? realSeconds : 0.0;
  impl_->AdvanceLoads(dt);
  impl_->AdvanceScreen(dt);
  impl_->Deliver();
}

}  // namespace eng
