// A headless game for the props' tests: the real scene with its ads loaded (the local test network has had
// its first loads), and the verbs the props need: press a button by name, put a cube of a chosen value on
// the launcher, watch or close a rewarded video, read the ads' requests.
#pragma once

#include "GameFixture.h"

#include "engine/services/LocalAdNetwork.h"
#include "game/app/AdRequestLog.h"
#include "game/props/PropManager.h"

#include <string>
#include <vector>

namespace game::test {

// The repository's settings with the local network's rewarded videos as `rewarded` ("ready", "none",
// "fail-play").
SceneSettings SettingsWithVideos(const std::string& rewarded);

class PropsGame : public GameFixture {
 public:
  explicit PropsGame(const SceneSettings& settings = RepoSettings(), std::uint64_t seed = 1);

  PropManager& props() { return *gm().propManager; }
  eng::LocalAdNetwork& network();

  // Presses the UI button of that name, as a release on it would.
  void Click(const std::string& name);
  // Takes the waiting cube away and loads one of `value` in its place; steps until the launcher is ready.
  void WaitWith(int value);
  // A numbered cube waits on the launcher now.
  bool CubeWaits();

  // The rewarded video on screen: watched to its end and closed (its reward comes 0.4 s later), or closed
  // before its end.
  void WatchAndClose();
  void CloseEarly();
  // An interstitial on screen: its 5 s run out and the player closes it.
  void CloseInterstitial();
  // Rewarded requests with this event index so far; the outcome of the last one.
  int Requests(int index);
  std::string LastOutcome(int index);
  // Interstitials asked for so far (shown, or a load started when none was ready).
  int Interstitials();

  // The text of a UI object, "<hidden>" when it is not active.
  std::string TextOf(const std::string& name);
};

}  // namespace game::test
