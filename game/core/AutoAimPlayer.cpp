/*
 * Aims and launches the waiting numbered cube without a player's input. When the launcher is
 * ready, AutoAimAI gathers the cubes of equal value, tests them with rays, turns the launcher
 * pivot and schedules a launch. LaunchAimed runs after the delay and checks the state again, since
 * the session may have changed meanwhile. Results are shared through the controller's
 * okTargetList, cellBoxSelect and hit, while lastAim_ and the counters feed Report.
 */
#include "game/core/AutoAimPlayer.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace game {

namespace {

// The numbered cube waiting in the launcher's holder, or null (nothing, or a cube already launched).
eng::GameObject* WaitingCube(const GameManager& gm) {
  eng::GameObject* box = gm.BoxNow.Get();
  eng::GameObject* holder = gm.firePoint2.Get();
  // The parent test tells a waiting cube from one that has left the holder. Checking cellBoxNow
  // here is what lets AutoAimAI read its id without another test.
  if (!box || !holder || !gm.cellBoxNow || box->transform().parent() != &holder->transform()) return nullptr;
  return box;
}

}  // namespace

// With backward (0, 0, -1) and a target offset of (3, 0, -4), the cosine is 4 / 5 and the angle
// about 36.9 degrees. The result is -36.9 for a target at x 3 and 36.9 for its mirror image at x
// -3. The side is taken from the target's world x, not from its offset to `from`.
float AutoAimPlayer::AimYawToward(const glm::vec3& from, const glm::vec3& backward, const glm::vec3& target) {
  const glm::vec3 to = target - from;
  const float lengths = glm::length(to) * glm::length(backward);
  // A zero length would make the division below invalid, so the yaw is then 0.
  if (lengths <= 0.0f) return 0.0f;
  // Rounding can push the cosine slightly past 1, where acos returns NaN.
  const float cosine = std::clamp(glm::dot(to, backward) / lengths, -1.0f, 1.0f);
  const float a = glm::degrees(std::acos(cosine));
  return target.x < 0.0f ? a : -a;
}

// True means blocked. With no waiting cube or no physics nothing can be proved reachable, so the
// answer is also true.
bool AutoAimPlayer::HaveBlockFoeward(GameManager& gm, const eng::GameObject& target) const {
  const eng::GameObject* waiting = gm.BoxNow.Get();
  eng::PhysicsWorld* physics = world().GetSystem<eng::PhysicsWorld>();
  if (!waiting || !physics) return true;
  const glm::vec3 from = waiting->transform().position();
  const glm::vec3 to = target.transform().position() - from;
  // Cleared first so that a ray that meets nothing doesn't leave the previous target's hit behind.
  gm.hit = eng::RaycastHit{};
  if (glm::length(to) <= 0.0f) return true;
  // Solid things only: trigger volumes (the red line, the cubes' own contact boxes) stand in no shot's way.
  const auto found = physics->Raycast(from, glm::normalize(to), kRayLength, world().MaskFromNames({"Default"}),
                                      eng::QueryTriggers::Ignore);
  if (!found || !found->collider) return true;
  gm.hit = *found;
  // Labels are compared, not objects: a nearer cube with the same label as the waiting one also
  // counts as a clear shot.
  return found->collider->gameObject().tag() != waiting->tag();
}

void AutoAimPlayer::SetYaw(GameManager& gm, float yaw) {
  if (eng::GameObject* pivot = gm.firePoint.Get()) pivot->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
  lastAim_.yaw = yaw;
}

void AutoAimPlayer::AutoAimAI(GameManager& gm) {
  // The projectile mode's volley fires its own cubes; the auto player takes over once play begins.
  if (!gm.autoShoot || gm.startwater) return;
  eng::GameObject* waiting = WaitingCube(gm);
  if (!waiting) return;
  const int value = gm.cellBoxNow->id;

  gm.okTargetList.clear();
  if (eng::GameObject* line = gm.aimLine.Get()) line->SetActive(true);
  gm.cellBoxSelect.Reset();

  bool anyCube = false;
  for (const eng::Ref<CellBox>& ref : gm.allCellBoxList) {
    CellBox* c = ref.Get();
    // The waiting cube carries the wanted value itself, so without this test it would become its
    // own target.
    if (!c || c->gameObject().destroyed() || &c->gameObject() == waiting) continue;
    anyCube = true;
    if (c->id == value) gm.okTargetList.push_back(c->gameObject().ref());
  }

  // Kept is the starting result and stands if the board is empty; the launch is then still
  // scheduled with the present yaw. The candidate count relies on the loop above having finished.
  lastAim_ = Aim{AimKind::Kept, world().clock().time, value, static_cast<int>(gm.okTargetList.size()), 0.0f,
                 glm::vec3(0.0f)};
  if (eng::GameObject* pivot = gm.firePoint.Get()) {
    float yaw = pivot->transform().localEulerAngles().y;
    // Brings angles above 180 into the signed form the other aims use, so 350 is recorded as -10.
    lastAim_.yaw = yaw > 180.0f ? yaw - 360.0f : yaw;
  }
  if (anyCube && gm.okTargetList.empty()) {
    lastAim_.kind = AimKind::Random;
    SetYaw(gm, world().random().Range(-kRandomYaw, kRandomYaw));
  } else if (anyCube) {
    // Largest z first, so the first reachable entry is the wanted one and back() has the smallest
    // z. The stable sort keeps the board list's order for equal z.
    std::stable_sort(gm.okTargetList.begin(), gm.okTargetList.end(), [](const eng::ObjectRef& a, const eng::ObjectRef& b) {
      return a->transform().position().z > b->transform().position().z;
    });
    eng::GameObject* pool = gm.shootPool.Get();
    const glm::vec3 backward = pool ? -pool->transform().forward() : glm::vec3(0.0f, 0.0f, -1.0f);
    const glm::vec3 from = gm.firePoint ? gm.firePoint->transform().position() : waiting->transform().position();
    eng::GameObject* chosen = nullptr;
    // Nothing moves between the rays, so the scene is taken in once for all of them.
    std::optional<eng::PhysicsWorld::QueryBatch> batch;
    if (eng::PhysicsWorld* physics = world().GetSystem<eng::PhysicsWorld>()) batch.emplace(*physics);
    for (const eng::ObjectRef& ref : gm.okTargetList) {
      if (!HaveBlockFoeward(gm, *ref)) {
        chosen = ref.Get();
        break;
      }
    }
    if (chosen) {
      gm.cellBoxSelect = eng::Ref<CellBox>(chosen->GetComponent<CellBox>());
      lastAim_.kind = AimKind::Aimed;
      lastAim_.target = chosen->transform().position();
      SetYaw(gm, AimYawToward(from, backward, lastAim_.target));
    } else {
      // Just beside the last one (the smallest z): r degrees toward straight ahead.
      const eng::GameObject& last = *gm.okTargetList.back();
      const glm::vec3 target = last.transform().position();
      const float s = target.x < 0.0f ? 1.0f : -1.0f;
      // Multiplying by s twice removes and then restores the side. A target at x 2 seen at 20
      // degrees gives a yaw of -20, so a is 20; with a draw of 3 the yaw set is -17. An angle
      // smaller than the draw ends slightly past straight ahead.
      const float a = s * AimYawToward(from, backward, target);
      lastAim_.kind = AimKind::Beside;
      lastAim_.target = target;
      SetYaw(gm, s * (a - world().random().Range(kBesideMin, kBesideMax)));
    }
  }
  ++aims_;
  // The enum value is the index, so a new AimKind needs a larger byKind_.
  ++byKind_[static_cast<int>(lastAim_.kind)];

  std::erase_if(gm.allCellBoxList, [](const eng::Ref<CellBox>& ref) { return !ref; });

  const float wait = gm.aiplay ? kDemoSlowdown * gm.aIAimTime : gm.aIAimTime;
  // The cube and controller are captured as references that can be tested later, because both may
  // be gone once the wait is over.
  Invoke(kLinkReleaseToShoot, wait,
         [this, g = eng::Ref<GameManager>(&gm), aimed = waiting->ref()] { LaunchAimed(g, aimed); });
}

void AutoAimPlayer::LaunchAimed(eng::Ref<GameManager> ref, eng::ObjectRef aimed) {
  GameManager* gm = ref.Get();
  if (!gm) return;
  // Only the cube this aim was for, only while the auto player is still on and the launcher still takes a
  // shot: not after a switch-off, a game over or a revive offer, and never a bomb or universal cube put on
  // the launcher meanwhile.
  if (!gm->autoShoot || !gm->canShoot || gm->currentBoxisBomb || gm->currentBoxisWan) return;
  if (!aimed || WaitingCube(*gm) != aimed.Get()) return;
  // Counted after all the checks, so launches_ can be lower than aims_.
  ++launches_;
  gm->LinkReleaseToShoot();
}

void AutoAimPlayer::OnSessionEnd(GameManager& /*gm*/) { CancelInvoke(kLinkReleaseToShoot); }

const char* AutoAimPlayer::NameOf(AimKind kind) {
  switch (kind) {
    case AimKind::None: return "none";
    case AimKind::Kept: return "kept";
    case AimKind::Random: return "random";
    case AimKind::Aimed: return "aimed";
    case AimKind::Beside: return "beside";
  }
  return "none";
}

void AutoAimPlayer::Report(const GameManager& gm, nlohmann::json& out) const {
  out["autoShoot"] = gm.autoShoot;
  out["aiplay"] = gm.aiplay;
  out["aims"] = aims_;
  nlohmann::json kinds = nlohmann::json::object();
  // None is left out because AutoAimAI never counts an aim under it.
  for (AimKind k : {AimKind::Kept, AimKind::Random, AimKind::Aimed, AimKind::Beside}) kinds[NameOf(k)] = aimsOf(k);
  out["aimsByKind"] = kinds;
  out["launches"] = launches_;
  out["launchPending"] = IsInvoking(kLinkReleaseToShoot);
  out["lastAim"] = {{"kind", NameOf(lastAim_.kind)},
                    {"t", lastAim_.time},
                    {"value", lastAim_.value},
                    {"candidates", lastAim_.candidates},
                    {"yaw", lastAim_.yaw},
                    {"target", {lastAim_.target.x, lastAim_.target.y, lastAim_.target.z}}};
}

}  // namespace game
