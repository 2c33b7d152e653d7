/*
 * Sets up one seeded, headless game of a level and drives it step by step for the checks and the
 * proof search. The constructor binds a private store, builds the scene and enters the level;
 * after that a caller picks shots through Use or hands play to the automatic player. Time passes
 * only when the world is stepped, either by the caller or inside PlayFor and
 * StepUntilReadyToShoot, and the result is read from the game manager's flags.
 */
#include "apps/cubeshot-levels/LevelRun.h"

#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/meta/Prefs.h"
#include "game/scene/GameScene.h"
#include "game/scene/LevelScene.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

namespace levels {

namespace {

constexpr glm::vec2 kPress{540.0f, 700.0f};

}  // namespace

const char* NameOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::Playing: return "playing";
    case Outcome::Won: return "won";
    case Outcome::OutOfSteps: return "out of steps";
    case Outcome::Stuck: return "stuck";
    case Outcome::Timeout: return "timeout";
  }
  return "?";
}

// The order matters: the store is bound before the scene is built, and the level number is in the
// store before StartLevel, which receives no number itself.
LevelRun::LevelRun(const game::SceneSettings& settings, const game::LevelData& table, int number, std::uint64_t seed)
    : store_(eng::SettingsStore::OpenMemory()) {
  game::Prefs::Bind(store_.get());
  // An old player's store: the first-run values, with every first-time tip already seen.
  world_ = std::make_unique<eng::World>(eng::WorldOptions{.seed = seed, .headless = true});
  gm_ = &game::GameScene::Build(*world_, settings);
  for (const char* key : {"tshcgd", "wcmb1", "wcmb2", "sybs", "inlevel"}) store_->SetInt(key, 1);
  store_->SetInt("mlevel", number);
  game::LevelScene::UseTable(*gm_, table);
  game::LevelScene::StartLevel(*gm_);
}

LevelRun::~LevelRun() {
  // The world goes first, while the store is still bound, so anything that reads or saves
  // preferences during teardown still finds it. The store itself is freed after this body, with
  // the members.
  world_.reset();
  game::Prefs::Bind(nullptr);
}

double LevelRun::time() const { return world_->clock().unscaledTime; }

// The drag is purely horizontal, so yaw shows up in x alone: +10 degrees ends at 540 + 150 = 690
// and -10 degrees at 390. ScriptJson must use the same formula, or an exported proof would play
// differently.
eng::InputScript LevelRun::ScriptOf(const std::vector<Shot>& shots) {
  eng::InputScript script;
  for (const Shot& s : shots) {
    script.Drag(s.t, kPress, kPress + glm::vec2(s.yaw * kPixelsPerDegree, 0.0f), kDragSeconds);
  }
  return script;
}

std::string LevelRun::ScriptJson(const std::vector<Shot>& shots) {
  nlohmann::json events = nlohmann::json::array();
  for (const Shot& s : shots) {
    events.push_back({{"t", s.t},
                      {"type", "drag"},
                      {"from", {kPress.x, kPress.y}},
                      {"to", {kPress.x + s.yaw * kPixelsPerDegree, kPress.y}},
                      {"duration", kDragSeconds}});
  }
  return nlohmann::json{{"events", events}}.dump();
}

void LevelRun::Use(const std::vector<Shot>& shots) { eng::InputSystem::Of(*world_).SetScript(ScriptOf(shots)); }

void LevelRun::StartAutoPlayer() {
  gm_->autoShoot = true;
  gm_->AutoShootPrepare();
}

Outcome LevelRun::outcome() const {
  // Success is tested before failure, so a run with both flags set counts as won. lockToSuccess
  // alone is enough, even if levelsuccess is not set yet.
  if (gm_->levelsuccess || gm_->lockToSuccess) return Outcome::Won;
  if (gm_->levelfailed) return Outcome::OutOfSteps;
  return Outcome::Playing;
}

Outcome LevelRun::PlayFor(double seconds) {
  const double end = time() + seconds;
  while (outcome() == Outcome::Playing && time() < end) world_->Step();
  // Asked again after the loop, so a level decided by the very last step is not reported as a
  // timeout.
  const Outcome o = outcome();
  return o == Outcome::Playing ? Outcome::Timeout : o;
}

// `since` is a point in world time, while `limit` counts from this call. With since = 10 and
// maxWait = 3, a board that keeps moving stops holding up the shot at 13 s.
std::optional<double> LevelRun::StepUntilReadyToShoot(double since, double maxWait, double limit) {
  const double end = time() + limit;
  while (time() < end) {
    if (outcome() != Outcome::Playing) return std::nullopt;
    const eng::GameObject* box = gm_->BoxNow.Get();
    const eng::GameObject* holder = gm_->firePoint2.Get();
    const bool waiting = box && holder && box->transform().parent() == &holder->transform();
    if (gm_->canShoot && waiting && (AtRest(0.3f) || time() - since >= maxWait)) return time();
    world_->Step();
  }
  return std::nullopt;
}

bool LevelRun::AtRest(float tolerance) const {
  const eng::GameObject* pool = gm_->shootPool.Get();
  if (!pool) return true;
  for (const eng::Transform* t : pool->transform().children()) {
    const eng::Rigidbody* body = t->gameObject().GetComponent<eng::Rigidbody>();
    if (!body || !body->enabled() || body->isKinematic() || t->gameObject().destroyed()) continue;
    // Spin is allowed four times the number given for speed: a tolerance of 0.3 accepts angular
    // speeds below 1.2. Bodies that are disabled, kinematic or already destroyed were skipped
    // above, as they would not settle by themselves.
    if (glm::length(body->velocity()) >= tolerance || glm::length(body->angularVelocity()) >= 4.0f * tolerance) {
      return false;
    }
  }
  return true;
}

int LevelRun::stepsLeft() const { return gm_->stepCount; }

}  // namespace levels
