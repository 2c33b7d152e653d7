/*
 * Drives the game as a player would and reads back what the props and ads did. Presses go straight
 * to a button's Click, while videos run on the local ad network as the game clock is stepped.
 * Request counts and outcomes come from the request log of AdFunctionScript, so they also cover
 * ads that were never shown.
 */
#include "PropsFixture.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/AdFunctionScript.h"
#include "game/app/AdVideoPanel.h"
#include "game/core/CellBox.h"

#include <gtest/gtest.h>

namespace game::test {

// "none" and "fail-play" each set one flag. Other strings, such as "ready", leave both off.
SceneSettings SettingsWithVideos(const std::string& rewarded) {
  SceneSettings s = RepoSettings();
  s.ads.rewarded.noAdReady = rewarded == "none";
  s.ads.rewarded.failPlay = rewarded == "fail-play";
  return s;
}

PropsGame::PropsGame(const SceneSettings& settings, std::uint64_t seed) : GameFixture(settings, seed) {
  StepSeconds(5.1f);  // the first rewarded load at 4 s and the interstitial's at 4.5 s, each 0.5 s
}

// Needs a LocalAdNetwork to be running: for another type the cast gives null.
eng::LocalAdNetwork& PropsGame::network() {
  return *dynamic_cast<eng::LocalAdNetwork*>(AdFunctionScript::Instance->network());
}

void PropsGame::Click(const std::string& name) {
  eng::GameObject* o = Find(name);
  ASSERT_NE(o, nullptr) << name;
  eng::Button* b = o->GetComponent<eng::Button>();
  ASSERT_NE(b, nullptr) << name;
  b->Click();
}

// With six equal entries in the pool, the draw can only give this value. The real pool returns
// before time is stepped, so later cubes are drawn from it.
void PropsGame::WaitWith(int value) {
  GameManager& g = gm();
  if (eng::GameObject* box = g.BoxNow.Get()) world().Destroy(box);
  const std::vector<std::string> pool = g.strListCurrent;
  g.strListCurrent.assign(6, std::to_string(value));
  g.nextIndex = 0;
  g.LoadRandomBox(false);
  g.strListCurrent = pool;
  EXPECT_TRUE(WaitForLauncher(1.0f));
}

// BoxNow alone is not enough: the cube must also hang on the launcher's holder.
bool PropsGame::CubeWaits() {
  const eng::GameObject* box = gm().BoxNow.Get();
  const eng::GameObject* holder = gm().firePoint2.Get();
  return box && holder && box->transform().parent() == &holder->transform();
}

void PropsGame::WatchAndClose() {
  StepSeconds(RepoSettings().ads.rewarded.showSeconds + 0.1f);
  network().PressClose();
  StepSeconds(0.5f);
}

// The 1 s must stay below showSeconds, or the video would count as watched.
void PropsGame::CloseEarly() {
  StepSeconds(1.0f);
  network().PressClose();
  StepSeconds(0.5f);
}

void PropsGame::CloseInterstitial() {
  if (!network().IsShowing()) return;
  StepSeconds(RepoSettings().ads.interstitial.showSeconds + 0.1f);
  network().PressClose();
  StepFrames(2);
}

int PropsGame::Requests(int index) {
  int n = 0;
  for (const AdRequestLog::Entry& e : AdFunctionScript::Instance->requests().entries()) {
    n += e.rewarded && e.index == index ? 1 : 0;
  }
  return n;
}

// Later entries overwrite earlier ones; with no request the result is empty.
std::string PropsGame::LastOutcome(int index) {
  std::string out;
  for (const AdRequestLog::Entry& e : AdFunctionScript::Instance->requests().entries()) {
    if (e.rewarded && e.index == index) out = e.outcome;
  }
  return out;
}

int PropsGame::Interstitials() {
  int n = 0;
  for (const AdRequestLog::Entry& e : AdFunctionScript::Instance->requests().entries()) {
    n += e.rewarded ? 0 : 1;
  }
  return n;
}

// A missing object reads as hidden too. Marks without a Text give "<no text>", so comparing with
// "<hidden>" works for them as well.
std::string PropsGame::TextOf(const std::string& name) {
  eng::GameObject* o = Find(name);
  if (!o || !o->activeInHierarchy()) return "<hidden>";
  eng::Text* t = o->GetComponent<eng::Text>();
  return t ? t->text : "<no text>";
}

}  // namespace game::test
