// The auto-aim player: while the controller's `autoShoot` is on, every numbered cube that becomes ready on
// the launcher is aimed by a simple rule and launched `aIAimTime` seconds later (twenty times that in the
// demo, `aiplay`). The rule looks for cubes of the waiting value that a straight shot can reach and aims at
// the one with the largest world z; when none can be reached it aims just beside the last of them; with no
// cube of that value on the board it aims at random, and an empty board leaves the launcher as it is.
//
// It is a session part (SessionPart.h): the controller's readiness step calls OnLauncherReady when a
// numbered cube waits (never for a bomb or a universal cube), and every session end cancels a launch still
// pending. It turns only the launcher pivot, never the waiting cube's own tilt. The switches (StartAIPlay,
// StopAIPlay, AutoShootPrepare) are the controller's.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "game/core/SessionPart.h"

#include <glm/vec3.hpp>

namespace eng {
class GameObject;
}

namespace game {

class GameManager;

class AutoAimPlayer : public eng::Component, public SessionPart {
 public:
  static constexpr float kRayLength = 50.0f;     // a target farther than this counts as out of reach
  static constexpr float kRandomYaw = 12.5f;     // no cube of the value: a yaw from -12.5 to 12.5
  static constexpr float kBesideMin = 2.4f;      // none in reach: this many degrees toward straight ahead
  static constexpr float kBesideMax = 3.5f;
  static constexpr float kDemoSlowdown = 20.0f;  // the demo waits this many times aIAimTime
  static constexpr const char* kLinkReleaseToShoot = "LinkReleaseToShoot";

  // How the last cube was aimed.
  enum class AimKind { None, Kept, Random, Aimed, Beside };
  struct Aim {
    AimKind kind = AimKind::None;
    double time = 0.0;        // game seconds
    int value = 0;            // the waiting cube's
    int candidates = 0;       // cubes of that value on the board
    float yaw = 0.0f;         // launcher yaw set, degrees
    glm::vec3 target{0.0f};   // the aimed (or aimed-beside) cube's position
  };

  // The aim step: with autoShoot on and a numbered cube waiting, turns the launcher, sets okTargetList,
  // cellBoxSelect and hit, and schedules the launch.
  void AutoAimAI(GameManager& gm);
  // True when `target` cannot be hit directly: a ray from the waiting cube toward it, at most 50 units, on
  // the "Default" layer, meets nothing, or first meets an object without the waiting cube's label.
  bool HaveBlockFoeward(GameManager& gm, const eng::GameObject& target) const;
  // The launcher yaw s * a that points a shot from `from` at `target`: a is the unsigned angle between the
  // way to the target and `backward` (the shooting pool's backward axis); s is +1 when the target's x is
  // below 0 and -1 otherwise.
  static float AimYawToward(const glm::vec3& from, const glm::vec3& backward, const glm::vec3& target);

  const Aim& lastAim() const { return lastAim_; }
  int aims() const { return aims_; }
  // Aims of one kind so far.
  int aimsOf(AimKind kind) const { return byKind_[static_cast<int>(kind)]; }
  int launches() const { return launches_; }

  // SessionPart.
  void OnLauncherReady(GameManager& gm) override { AutoAimAI(gm); }
  void OnSessionEnd(GameManager& gm) override;
  const char* ReportSection() const override { return "autoAim"; }
  void Report(const GameManager& gm, nlohmann::json& out) const override;

  static const char* NameOf(AimKind kind);

 private:
  void SetYaw(GameManager& gm, float yaw);
  // The delayed launch of the cube that was aimed, if it still waits and the auto player is still on.
  void LaunchAimed(eng::Ref<GameManager> gm, eng::ObjectRef aimed);

  Aim lastAim_;
  int aims_ = 0;
  int byKind_[5] = {0, 0, 0, 0, 0};
  int launches_ = 0;
};

}  // namespace game
