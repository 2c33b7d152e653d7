// A player that asks for an online match and plays it by itself: the `--bot` of a headless game, and the
// opponent a test or a lone developer plays against. In the two-scene match it plays as the auto-aim
// player does (or shoots at random angles); in the same-scene match it plays its turns by the same rule
// on the shared board (the cubes of the waiting value in sight, the one nearest the own end first).
//
//   idleAfter   seconds into the match after which it stops shooting (the turn clock shoots for it)
//   leaveAt     seconds into the match at which it leaves it, as the give-up and back buttons do
//
// It is done once a result has been shown and its last texts had time to reach the opponent (a winner of
// the same-scene match waits until the opponent has left, or 10 s), or once it has left. Its exit code: 0
// after a result, 3 when no opponent was found, 4 when the match found no end in time.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "game/core/SessionPart.h"

namespace game {

class AutoAimPlayer;

class MatchBot : public eng::Component, public SessionPart {
 public:
  enum class Aim { kAuto, kRandom };
  struct Options {
    bool sameScene = false;
    Aim aim = Aim::kAuto;
    float idleAfter = -1.0f;  // < 0: never
    float leaveAt = -1.0f;    // < 0: never
  };
  static constexpr float kLingerSeconds = 3.0f;       // after a result, for the last texts
  static constexpr float kWinnerWaitSeconds = 10.0f;  // a same-scene winner waits for the loser to go
  static constexpr float kRetrySeconds = 2.0f;        // a failed request is pressed again
  static constexpr float kRandomYaw = 20.0f;
  static constexpr int kExitNoOpponent = 3;
  static constexpr int kExitNoResult = 4;

  Options options;
  eng::Ref<AutoAimPlayer> autoAim;

  bool done() const { return done_; }
  // Real seconds since the match began, or -1 before it.
  double SecondsInMatch() const;
  int ExitCode() const;

  void Update() override;
  void OnLauncherReady(GameManager& gm) override;
  void OnSessionEnd(GameManager& gm) override;
  const char* ReportSection() const override { return "bot"; }
  void Report(const GameManager& gm, nlohmann::json& out) const override;

  // The match's result stands on screen: the turn match decided, or the score match settled.
  static bool ResultShown(const GameManager& gm, bool sameScene);

 private:
  void Ask();
  void PlayTwoScene(GameManager& gm, double sinceStart);
  void AimSameScene(GameManager& gm);
  void AimRandom(GameManager& gm, bool sameScene);
  void Leave(GameManager& gm);
  bool Idle() const;

  bool asked_ = false;
  double nextAsk_ = 0.0;
  bool started_ = false;
  double startTime_ = 0.0;
  double resultTime_ = -1.0;
  bool left_ = false;
  bool done_ = false;
  int shots_ = 0;
};

}  // namespace game
