// A world with physics and a few helpers to build boxes and step exact physics steps.
#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace physics_test {

// Counts the trigger callbacks its object receives and logs them as "<event>:<self>:<other>".
class ContactLog : public eng::Component {
 public:
  explicit ContactLog(std::vector<std::string>* shared = nullptr) : shared_(shared) {}
  void OnTriggerEnter(eng::Collider& other) override { ++enters; Note("enter", other); if (onEnter) onEnter(other); }
  void OnTriggerStay(eng::Collider& other) override { ++stays; Note("stay", other); if (onStay) onStay(other); }
  void OnTriggerExit(eng::Collider& other) override { ++exits; Note("exit", other); if (onExit) onExit(other); }

  int enters = 0;
  int stays = 0;
  int exits = 0;
  std::vector<std::string> others;  // names of the other objects, one per callback
  std::function<void(eng::Collider&)> onEnter, onStay, onExit;

 private:
  void Note(const char* what, eng::Collider& other) {
    others.push_back(other.gameObject().name());
    if (shared_) shared_->push_back(std::string(what) + ":" + gameObject().name() + ":" + other.gameObject().name());
  }
  std::vector<std::string>* shared_;
};

struct BoxSpec {
  glm::vec3 position{0.0f};
  glm::vec3 size{1.0f};
  bool body = true;
  bool trigger = false;
  bool gravity = true;
  float mass = 1.0f;
};

class PhysicsTest : public ::testing::Test {
 protected:
  eng::World world;
  eng::PhysicsWorld& physics = world.AddSystem<eng::PhysicsWorld>();

  eng::GameObject& Box(const std::string& name, const BoxSpec& desc) {
    eng::GameObject& o = world.CreateObject(name);
    o.transform().SetPosition(desc.position);
    if (desc.body) {
      auto& rb = o.AddComponent<eng::Rigidbody>();
      rb.SetMass(desc.mass);
      rb.SetUseGravity(desc.gravity);
    }
    auto& box = o.AddComponent<eng::BoxCollider>();
    box.SetSize(desc.size);
    box.SetIsTrigger(desc.trigger);
    return o;
  }
  // A static floor whose top face is at y = 0.
  eng::GameObject& Floor(float width = 40.0f, float length = 40.0f) {
    return Box("floor", {.position = {0, -0.5f, 0}, .size = {width, 1, length}, .body = false});
  }
  // Exactly n physics steps (one per frame of 0.02 s).
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(eng::Clock::kFixedDeltaTime);
  }
  static eng::Rigidbody& Body(eng::GameObject& o) { return *o.GetComponent<eng::Rigidbody>(); }
};

}  // namespace physics_test
