// engine-demo: the engine on its own, headless. A walled lane (floor, two side walls, a far wall), boxes
// launched one after another from z = -6 with a plain force of 3900 along -Z, like the game's cubes (a solid
// box and a slightly larger trigger), real physics for a few seconds, then where each box came to rest.
//
//   engine-demo                       8 boxes, 5 s, seed 1
//   engine-demo --boxes 20 --seconds 8 --seed 42
//
// Each box counts the other boxes whose trigger it first touched: the contact callbacks at work.
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/World.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr float kLaneWidth = 20.0f;
constexpr float kLaunchZ = -6.0f;
constexpr float kFarZ = -46.0f;
constexpr float kBoxSize = 1.825f;  // the size of a 2-cube
constexpr float kLaunchForce = 3900.0f;

// Notes the boxes whose trigger volumes this box's trigger volume touches.
class BoxContacts final : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider& other) override {
    if (other.gameObject().CompareTag("box")) ++boxesTouched;
  }
  int boxesTouched = 0;
};

void AddStatic(eng::World& world, const char* name, glm::vec3 position, glm::vec3 size, const char* tag) {
  auto& o = world.CreateObject(name);
  o.SetTag(tag);
  o.transform().SetPosition(position);
  o.AddComponent<eng::BoxCollider>().SetSize(size);
}

void BuildLane(eng::World& world) {
  const float length = kLaunchZ - kFarZ + 8.0f;
  const float middle = (kLaunchZ + 2.0f + kFarZ) * 0.5f;
  AddStatic(world, "Ground", {0, -0.5f, middle}, {kLaneWidth + 2.0f, 1, length}, "Ground");
  AddStatic(world, "WallLeft", {-kLaneWidth * 0.5f - 0.5f, 3, middle}, {1, 6, length}, "Untagged");
  AddStatic(world, "WallRight", {kLaneWidth * 0.5f + 0.5f, 3, middle}, {1, 6, length}, "Untagged");
  AddStatic(world, "FarWall", {0, 3, kFarZ - 0.5f}, {kLaneWidth + 2.0f, 6, 1}, "Untagged");
}

eng::GameObject& Launch(eng::World& world, int index) {
  eng::Random& random = world.random();
  auto& box = world.CreateObject(fmt::format("Box{}", index));
  box.SetTag("box");
  box.transform().SetPosition({random.Range(-6.0f, 6.0f), kBoxSize * 0.5f + 0.01f, kLaunchZ});
  box.transform().SetEulerAngles({0, random.Range(-10.0f, 10.0f), 0});
  box.transform().SetLocalScale(kBoxSize);
  auto& rb = box.AddComponent<eng::Rigidbody>();
  rb.SetDrag(1.0f);
  rb.SetAngularDrag(0.5f);
  rb.SetMaxAngularVelocity(10.0f);
  box.AddComponent<eng::BoxCollider>();
  auto& trigger = box.AddComponent<eng::BoxCollider>();
  trigger.SetSize(glm::vec3(1.05f));
  trigger.SetIsTrigger(true);
  box.AddComponent<BoxContacts>();
  rb.AddForce({0, 0, -kLaunchForce});  // a plain force: 78 units per second after one step
  rb.AddTorque({static_cast<float>(random.Range(-20, 20)), static_cast<float>(random.Range(-20, 20)), 0.0f},
               eng::ForceMode::Impulse);
  return box;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"engine-demo: boxes launched into a pile with real physics, headless"};
  int boxes = 8;
  float seconds = 5.0f;
  std::uint64_t seed = 1;
  app.add_option("--boxes", boxes, "boxes to launch, one after another")->check(CLI::Range(1, 500));
  app.add_option("--seconds", seconds, "seconds to simulate from the first launch")->check(CLI::Range(0.1f, 600.0f));
  app.add_option("--seed", seed, "seed of the world's random generator");
  app.allow_extras();  // scripts/play.sh hands over the game's flags until the game exists
  CLI11_PARSE(app, argc, argv);
  eng::InitLog({});
  if (!app.remaining().empty()) {
    spdlog::info("engine-demo ignores flags meant for the game: {}", fmt::join(app.remaining(), " "));
  }

  eng::World world(eng::WorldOptions{.seed = seed, .headless = true});
  auto& physics = world.AddSystem<eng::PhysicsWorld>();
  BuildLane(world);

  // One launch every 0.5 s, closer together when many boxes must fit into a short run (at most one per
  // 0.05 s, so a box has left the launch spot before the next arrives); the run lasts at least a second
  // past the last launch.
  const float interval = std::clamp(0.6f * seconds / static_cast<float>(boxes), 0.05f, 0.5f);
  const double end = std::max<double>(seconds, interval * static_cast<float>(boxes - 1) + 1.0f);
  std::vector<eng::GameObject*> launched;
  double nextLaunch = 0.0;
  while (world.clock().time < end) {
    if (static_cast<int>(launched.size()) < boxes && world.clock().time >= nextLaunch) {
      launched.push_back(&Launch(world, static_cast<int>(launched.size()) + 1));
      nextLaunch += interval;
    }
    world.Step();
  }

  fmt::print("{} boxes after {:.2f} s ({} frames, seed {}); {} trigger contacts now\n", launched.size(),
             world.clock().time, world.clock().frameCount, seed, physics.TriggerPairCount());
  fmt::print("{:<7} {:^25} {:^22} {:^25} {:>6} {:>7}\n", "name", "position", "rotation", "velocity", "asleep",
             "touched");
  for (eng::GameObject* box : launched) {
    const glm::vec3 p = box->transform().position();
    const glm::vec3 r = box->transform().eulerAngles();
    const auto& rb = *box->GetComponent<eng::Rigidbody>();
    const glm::vec3 v = rb.velocity();
    fmt::print("{:<7} ({:7.2f} {:7.2f} {:7.2f}) ({:6.1f} {:6.1f} {:6.1f}) ({:7.3f} {:7.3f} {:7.3f}) {:>6} {:>7}\n",
               box->name(), p.x, p.y, p.z, r.x, r.y, r.z, v.x, v.y, v.z, rb.IsSleeping() ? "yes" : "no",
               box->GetComponent<BoxContacts>()->boxesTouched);
  }
  return 0;
}
