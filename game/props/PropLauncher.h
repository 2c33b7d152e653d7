// The two props that take the place of the cube waiting on the launcher: the bomb and the universal cube.
// Their HUD buttons (the controller's ChangeBoxToBomb and ChangeBoxToWanNeng, which forward here), the
// loads (LoadBomb, LoadWan), and the universal-cube series a rescue grants (five universal cubes in a row:
// the one waiting and the next loads, through OnCubeLoaded while `jiujiTime`).
//
// A button press, in order:
//   1. nothing during the prop cool-down (1 s after the last prop was loaded) or while the finger is down
//      (or within 0.5 s of a release), and nothing while the red line has been crossed or the game is over
//   2. an empty stock, or the other prop waiting on the launcher: the prop's rewarded video (55 bomb, 66
//      universal cube), unless a rescue, revive or launch-pool offer is open; its reward adds one to the
//      stock and the player presses again
//   3. nothing during the auto player, the opening volley or an open offer
//   4. a numbered cube waiting on the launcher (the other prop not waiting): one of the stock is spent, the
//      cube goes, the prop takes its place, the cool-down starts. With nothing waiting (a shot in flight,
//      a prop already loaded) nothing is spent.
//
// "Waiting" always means on the launcher: a cube in its holder (firePoint2), a bomb or universal cube not yet
// shot. A cube in flight or in the pile is never removed, and a universal cube lying in the pile never
// turns a press of the bomb button into a video.
#pragma once

#include "engine/runtime/Component.h"
#include "game/core/SessionPart.h"
#include "game/meta/Keys.h"

namespace game {

class GameManager;

class PropLauncher : public eng::Component, public SessionPart {
 public:
  static constexpr int kBombVideo = 55;
  static constexpr int kWanVideo = 66;
  static constexpr float kBombScale = 4.0f;
  static constexpr int kRescueSeries = 5;

  void ChangeBoxToBomb(GameManager& gm);
  void LoadBomb(GameManager& gm);
  // The button (jiuji false: `count` unused) or the rescue's series of `count` (jiuji true).
  void ChangeBoxToWanNeng(GameManager& gm, bool jiuji, int count);
  // The next cube of the series: the cube just loaded becomes a universal cube.
  void ChangeBoxToWanNeng2(GameManager& gm);
  void LoadWan(GameManager& gm);

  // What waits on the launcher.
  static bool CubeWaits(const GameManager& gm);
  static bool BombWaits(const GameManager& gm);
  static bool WanWaits(const GameManager& gm);

  // ---- session part ----
  // The universal-cube button pressed for the player (the first-time tip's close): as the button.
  bool ChangeBoxToWanNeng1(GameManager& gm) override;
  void OnCubeLoaded(GameManager& gm) override;
  void OnSessionEnd(GameManager& gm) override;
  // The launcher's part of the props' report section.
  void Report(const GameManager& gm, nlohmann::json& out) const override;

 private:
  // Step 1 of a press: the button acts at all (and its click sounds).
  static bool Pressable(GameManager& gm);
  // An offer is open (rescue, revive, launch pool): no video and no prop.
  static bool OfferOpen(const GameManager& gm);
  // Spends one of `stock` on a prop that replaces the waiting cube.
  static void Spend(IntKey stock);
  // The waiting numbered cube goes from the launcher at once.
  static void RemoveWaitingCube(GameManager& gm);
  void SwapForWan(GameManager& gm);
};

}  // namespace game
