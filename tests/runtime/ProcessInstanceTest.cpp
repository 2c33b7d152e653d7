/*
 * Checks the static instance pointer that each ProcessInstance class shares across all worlds of
 * the process. Waking a component binds the pointer, and destroying the component it names clears
 * it. The tests overlap worlds and components so that an outdated owner goes away while another
 * holds the pointer.
 */
#include "engine/runtime/ProcessInstance.h"
#include "engine/runtime/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Passing the class itself as the template argument gives it an instance pointer separate from
// LoadingManager's.
class Manager : public eng::ProcessInstance<Manager> {};

// A manager with steps of its own, which calls the base's as the header asks.
class LoadingManager : public eng::ProcessInstance<LoadingManager> {
 public:
  void Awake() override {
    ProcessInstance::Awake();
    woke = true;
  }
  void OnSceneLoaded() { BindInstance(); }
  bool woke = false;
};

TEST(ProcessInstance, WakingSetsItAndDestroyingClearsIt) {
  eng::World world;
  Manager& m = world.CreateObject("m").AddComponent<Manager>();
  EXPECT_EQ(Manager::instance, &m);
  world.Destroy(m.gameObject());
  EXPECT_EQ(Manager::instance, nullptr) << "cleared at once, not at the end of the frame";
}

TEST(ProcessInstance, AnOlderWorldsTeardownLeavesTheNewerInstance) {
  auto older = std::make_unique<eng::World>();
  older->CreateObject("m").AddComponent<Manager>();
  eng::World newer;
  Manager& current = newer.CreateObject("m").AddComponent<Manager>();
  // The older manager dies after the newer one was bound, so its teardown may clear the pointer
  // only if it still names itself.
  older.reset();
  EXPECT_EQ(Manager::instance, &current);
}

TEST(ProcessInstance, TheSceneLoadStepTakesItBack) {
  eng::World world;
  LoadingManager& first = world.CreateObject("a").AddComponent<LoadingManager>();
  LoadingManager& second = world.CreateObject("b").AddComponent<LoadingManager>();
  EXPECT_TRUE(first.woke);
  EXPECT_EQ(LoadingManager::instance, &second);
  first.OnSceneLoaded();
  EXPECT_EQ(LoadingManager::instance, &first);
  // second lost the pointer to first, so destroying it must leave the binding alone.
  world.Destroy(second.gameObject());
  EXPECT_EQ(LoadingManager::instance, &first);
}

TEST(ProcessInstance, EachKindHasItsOwn) {
  eng::World world;
  Manager& m = world.CreateObject("m").AddComponent<Manager>();
  LoadingManager& l = world.CreateObject("l").AddComponent<LoadingManager>();
  world.Destroy(l.gameObject());
  EXPECT_EQ(Manager::instance, &m);
  EXPECT_EQ(LoadingManager::instance, nullptr);
}

}  // namespace
