/*
 * Runs a whole game inside a test, without a window. The constructor binds the in-memory store,
 * then builds the world and its scene; a test starts a session, queues pointer input and steps
 * frames so that the game reads it. Prefs holds a single binding for the process, so only one
 * fixture should live at a time.
 */
#include "GameFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/SessionCommands.h"
#include "game/meta/Prefs.h"
#include "game/scene/GameScene.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace game::test {

SceneSettings RepoSettings() {
  const char* dir = std::getenv("CUBESHOT_SOURCE_DIR");
  const std::string path = std::string(dir ? dir : ".") + "/data/scene.json";
  std::string error;
  auto s = SceneSettings::LoadFile(path, error);
  if (!s) {
    // ADD_FAILURE records the error and goes on, as a function that returns a value cannot use a
    // fatal assertion.
    ADD_FAILURE() << error;
    return SceneSettings{};
  }
  return *s;
}

GameFixture::GameFixture(const SceneSettings& settings, std::uint64_t seed)
    : store_(eng::SettingsStore::OpenMemory()) {
  // Bound before the scene is built, so that settings read during the build come from this store.
  Prefs::Bind(store_.get());
  world_ = std::make_unique<eng::World>(eng::WorldOptions{.seed = seed, .headless = true});
  gm_ = &GameScene::Build(*world_, settings);
}

GameFixture::~GameFixture() {
  // The world goes first, while Prefs still points to a live store; the store itself is freed
  // after this body, once unbound.
  world_.reset();
  Prefs::Bind(nullptr);
}

void GameFixture::StartEndless() {
  GameScene::StartEndless(*gm_);
  EXPECT_TRUE(WaitForLauncher()) << "the first cube never became ready";
}

void GameFixture::StartWater() { GameScene::StartWater(*gm_); }

bool GameFixture::WaitForLauncher(float maxSeconds) {
  return StepUntil([this] { return gm_->canShoot && gm_->BoxNow; }, maxSeconds);
}

void GameFixture::Press(glm::vec2 p) { eng::InputSystem::Of(*world_).PushMouseButton(0, true, p); }
void GameFixture::MoveTo(glm::vec2 p) { eng::InputSystem::Of(*world_).PushMouseMove(p); }
void GameFixture::Release(glm::vec2 p) { eng::InputSystem::Of(*world_).PushMouseButton(0, false, p); }

// A frame follows each input because the queue is applied at the next frame. A drag of 160 ends at
// (700, 600); 0 is a plain tap.
void GameFixture::Shoot(float dragPixels) {
  const glm::vec2 start(540.0f, 600.0f);
  Press(start);
  StepFrames(1);
  const glm::vec2 end = start + glm::vec2(dragPixels, 0.0f);
  if (dragPixels != 0.0f) {
    MoveTo(end);
    StepFrames(1);
  }
  Release(end);
  StepFrames(1);
}

CellBox& GameFixture::PlaceCube(int value, glm::vec3 pos, bool onFloor) {
  // Half the edge length puts the cube's underside at height 0, replacing the caller's y.
  if (onFloor) pos.y = gm_->DealSize(value) * 0.5f;
  // As cubes leave the launcher.
  CellBox* box = SessionCommands::PlaceCube(*gm_, value, pos, {-90.0f, 0.0f, 0.0f});
  EXPECT_NE(box, nullptr) << "no cube of " << value;
  return *box;
}

std::vector<CellBox*> GameFixture::Cubes(bool includeDying) {
  std::vector<CellBox*> out;
  eng::GameObject* pool = gm_->shootPool.Get();
  if (!pool) return out;
  for (eng::Transform* t : pool->transform().children()) {
    eng::GameObject& o = t->gameObject();
    if (o.destroyed()) continue;
    CellBox* c = o.GetComponent<CellBox>();
    if (!c) continue;
    // Cubes tagged Die are still in the pool but on their way out; destroyed ones are skipped in
    // either case.
    if (!includeDying && o.CompareTag("Die")) continue;
    out.push_back(c);
  }
  return out;
}

int GameFixture::CountValue(int value) {
  int n = 0;
  for (CellBox* c : Cubes()) n += c->id == value ? 1 : 0;
  return n;
}

}  // namespace game::test
