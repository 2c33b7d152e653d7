// Frame cost of a pile of cubes like the game's: each a 1 kg body with a solid box and a slightly larger
// trigger box, on a walled lane, every cube running a contact-stay handler with the game's early exits.
// One frame = World::Step(1/64 s): the fixed steps that fall due (0 or 1 physics step of 0.02 s), with the
// syncing, the simulation, the trigger pairs and the callbacks.
//
//   BM_RestingPile/N   the pile has settled (most bodies asleep; triggers still report every step)
//   BM_ActivePile/N    the pile is kept stirred: every frame a few cubes get a kick, so contacts keep changing
//
// Counters: "allocs/step" is the heap allocations through operator new per physics step during the timed
// frames (the world's and the contact handlers' included), "bulletAllocs/step" those Bullet makes itself
// (through its own allocator); "steps/frame" turns the frame time into a step time.
#include "bench/AllocationCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/World.h"

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {
std::atomic<long> gBulletAllocations{0};

void* BulletAlloc(std::size_t n) {
  gBulletAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n);
}
void BulletFree(void* p) { std::free(p); }

// Before any Bullet object exists, so every block Bullet frees came from BulletAlloc.
const bool gBulletCounted = (btAlignedAllocSetCustom(BulletAlloc, BulletFree), true);

// Like a cube's merge rule: cheap label compare first, the work only for an equal neighbour.
class StayProbe final : public eng::Component {
 public:
  void OnTriggerStay(eng::Collider& other) override {
    if (other.gameObject().tag() != gameObject().tag()) return;
    ++equalContacts;
  }
  long equalContacts = 0;
};

struct Pile {
  std::unique_ptr<eng::World> world;
  std::vector<eng::Rigidbody*> bodies;
};

void StaticBox(eng::World& w, const char* name, glm::vec3 pos, glm::vec3 size) {
  auto& o = w.CreateObject(name);
  o.transform().SetPosition(pos);
  o.AddComponent<eng::BoxCollider>().SetSize(size);
}

Pile MakePile(int count) {
  Pile p;
  p.world = std::make_unique<eng::World>(eng::WorldOptions{.seed = 7});
  eng::World& w = *p.world;
  w.AddSystem<eng::PhysicsWorld>();
  StaticBox(w, "floor", {0, -0.5f, -26}, {22, 1, 44});
  // Walls, a near wall and a lid keep the stirred pile in the box.
  StaticBox(w, "wallL", {-10.5f, 6, -26}, {1, 14, 44});
  StaticBox(w, "wallR", {10.5f, 6, -26}, {1, 14, 44});
  StaticBox(w, "far", {0, 6, -46.5f}, {22, 14, 1});
  StaticBox(w, "near", {0, 6, -5.5f}, {22, 14, 1});
  StaticBox(w, "lid", {0, 13.5f, -26}, {22, 1, 44});
  const float size = 1.825f;
  for (int i = 0; i < count; ++i) {
    auto& c = w.CreateObject("cube" + std::to_string(i));
    c.SetTag(std::to_string(2 << (i % 5)));
    // Rows of 9 across the lane, layered upward from the far wall.
    const int col = i % 9, row = (i / 9) % 8, layer = i / 72;
    c.transform().SetPosition({-8.0f + col * 2.0f, 1.0f + layer * 2.0f, -45.0f + row * 2.0f});
    c.transform().SetLocalScale(size);
    auto& rb = c.AddComponent<eng::Rigidbody>();
    rb.SetDrag(0.5f);
    c.AddComponent<eng::BoxCollider>();
    auto& trigger = c.AddComponent<eng::BoxCollider>();
    trigger.SetSize(glm::vec3(1.05f));
    trigger.SetIsTrigger(true);
    c.AddComponent<StayProbe>();
    p.bodies.push_back(&rb);
  }
  w.StepSeconds(4.0f);  // let it fall together and settle
  return p;
}

// What the timed loop cost in allocations and how many physics steps it ran.
class StepCount {
 public:
  explicit StepCount(const eng::World& world)
      : world_(world), time_(world.clock().time), allocs_(bench::allocations.load()), bullet_(gBulletAllocations.load()) {}
  void Report(benchmark::State& state, const Pile& p) const {
    const double steps = std::round((world_.clock().time - time_) / eng::Clock::kFixedDeltaTime);
    const auto perStep = [&](long count) { return steps > 0 ? static_cast<double>(count) / steps : 0.0; };
    state.counters["allocs/step"] = perStep(bench::allocations.load() - allocs_);
    state.counters["bulletAllocs/step"] = perStep(gBulletAllocations.load() - bullet_);
    state.counters["steps/frame"] = steps / static_cast<double>(state.iterations());
    state.counters["triggerPairs"] = static_cast<double>(p.world->GetSystem<eng::PhysicsWorld>()->TriggerPairCount());
    int sleeping = 0;
    for (auto* rb : p.bodies) sleeping += rb->IsSleeping() ? 1 : 0;
    state.counters["sleeping"] = sleeping;
  }

 private:
  const eng::World& world_;
  double time_;
  long allocs_, bullet_;
};

void BM_RestingPile(benchmark::State& state) {
  Pile p = MakePile(static_cast<int>(state.range(0)));
  const StepCount count(*p.world);
  for (auto _ : state) p.world->Step();
  count.Report(state, p);
}

void BM_ActivePile(benchmark::State& state) {
  Pile p = MakePile(static_cast<int>(state.range(0)));
  eng::Random& random = p.world->random();
  const int n = static_cast<int>(p.bodies.size());
  const StepCount count(*p.world);
  for (auto _ : state) {
    for (int k = 0; k < 3; ++k) {  // a launched cube's worth of shove, three times a frame
      eng::Rigidbody* rb = p.bodies[static_cast<std::size_t>(random.Range(0, n - 1))];
      rb->AddForce({random.Range(-500.0f, 500.0f), 300.0f, random.Range(-500.0f, 500.0f)});
      rb->AddTorque({random.Range(-1000, 999) * 1.0f, random.Range(-1000, 999) * 1.0f, 0.0f},
                    eng::ForceMode::Impulse);
    }
    p.world->Step();
  }
  count.Report(state, p);
}

}  // namespace

BENCHMARK(BM_RestingPile)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActivePile)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
