/*
 * Sets up the lane's objects once in the constructor and afterwards only animates them. A merge is
 * purely a show: the cube swells and returns to its own size while a burst plays above it, and its
 * value and place in the list stay the same. The bursts come from a small pool used in turn,
 * recoloured for the cube just before they play. A cube's edge length follows from its value and
 * sets its scale, its resting height and where its flash appears.
 */
#include "apps/presentation-demo/DemoLane.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/Look.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/TextMesh3D.h"
#include "engine/tween/Tweens.h"
#include "game/content/ContentLibrary.h"
#include "game/scene/LaneLook.h"

namespace demo {
namespace {

// The flash colour of a value: warm for small values, cooler as they grow (as the faces are).
glm::vec4 FlashColour(int value) {
  static const glm::vec4 colours[] = {{1.0f, 0.45f, 0.55f, 1}, {1.0f, 0.65f, 0.25f, 1}, {1.0f, 0.85f, 0.3f, 1},
                                      {0.55f, 0.9f, 0.35f, 1}, {0.3f, 0.9f, 0.8f, 1},   {0.4f, 0.7f, 1.0f, 1}};
  // Powers of two step through the six colours and wrap: 2 gives 0, 64 gives 5, 128 starts again
  // at 0. Raising smaller values to 2 keeps the step from going negative.
  const int step = static_cast<int>(std::log2(static_cast<float>(std::max(value, 2)))) - 1;
  return colours[static_cast<std::size_t>(step) % std::size(colours)];
}

// A merge: glints of the value's colour thrown out of the cube, and a ring of light widening from it.
eng::ParticleBurstSettings MergeSparks(int value) { return eng::ParticleBurstSettings::MergeFlash(FlashColour(value), 2.0f); }

eng::ParticleBurstSettings MergeRing(int value) {
  eng::ParticleBurstSettings s;
  s.count = 2;
  s.colours = {glm::mix(FlashColour(value), glm::vec4(1.0f), 0.5f)};
  s.sizeMin = 2.5f;
  s.sizeMax = 3.0f;
  // The rings grow to 3.2 times their size, from 2.5 to 3.0 up to 8.0 to 9.6. With no speed,
  // gravity or spin they widen in place.
  s.sizeEndFactor = 3.2f;
  s.speedMin = s.speedMax = 0.0f;
  s.lifeMin = 0.3f;
  s.lifeMax = 0.4f;
  s.gravity = glm::vec3(0.0f);
  s.spinMax = 0.0f;
  s.shape = eng::ParticleShape::Ring;
  s.additive = true;
  return s;
}

}  // namespace

// Each doubling adds 0.3, so 8 gives 2.7 and 2048 gives 5.1; values below 2 count as 2. It stands
// outside the unnamed namespaces because the header declares it.
float CubeSize(int value) { return 1.8f + 0.3f * std::log2(static_cast<float>(std::max(value, 2))); }

namespace {

const char* QualityName(eng::CubeQuality q) {
  switch (q) {
    case eng::CubeQuality::VeryLow: return "VeryLow";
    case eng::CubeQuality::Low: return "Low";
    case eng::CubeQuality::Mid: return "Mid";
    // High leaves the switch and shares the final return with any value not listed.
    case eng::CubeQuality::High: break;
  }
  return "High";
}

}  // namespace

DemoLane::DemoLane(eng::World& world, const game::SceneSettings& settings, int cubeCount, eng::CubeQuality quality)
    : world_(world), cubeMaterial_(std::string("Cube_") + QualityName(quality)) {
  game::LaneLook::MakeLaunchPad(world, settings);

  // The cube waiting on the launcher, then a pile up the lane: three rows, the big values at the back, each
  // cube in the next skin so all six show twice.
  AddCube(8, 0, {0.0f, 0.06f, -6.0f}, 0.0f);
  struct Spot {
    int value;
    float x, z, yaw;
  };
  static const Spot pile[] = {{2048, -5.0f, -35.5f, 8.0f},  {1024, 0.8f, -36.5f, -12.0f}, {512, 6.4f, -35.0f, 15.0f},
                              {256, -6.8f, -29.0f, -18.0f}, {128, -2.2f, -29.5f, 6.0f},   {64, 2.4f, -28.5f, -8.0f},
                              {32, 6.9f, -29.0f, 20.0f},    {16, -6.0f, -23.0f, 12.0f},   {8, -2.0f, -22.5f, -20.0f},
                              {4, 2.0f, -23.0f, 4.0f},      {2, 6.0f, -22.0f, -14.0f}};
  eng::Random& random = world.random();
  // Cube 0 is the one on the launcher, so pile spots are counted from i - 1. Twelve cubes fill the
  // 11 spots exactly once; cube 12 is the first of layer 1. The first layer has no jitter and
  // draws nothing from the world's random numbers.
  for (int i = 1; i < cubeCount; ++i) {
    const std::size_t n = static_cast<std::size_t>(i - 1);
    const Spot& spot = pile[n % std::size(pile)];
    const int layer = static_cast<int>(n / std::size(pile));  // more than a dozen: stack further piles behind
    const float jitter = layer == 0 ? 0.0f : random.Range(-1.2f, 1.2f);
    // Layers cycle through three depths, 7 units apart, so layer 3 comes back to the depth of
    // layer 0.
    AddCube(spot.value, i % 6, {spot.x + jitter, 0.0f, spot.z - 7.0f * static_cast<float>(layer % 3)},
            spot.yaw + jitter * 10.0f);
    // From cube 34 on (n = 33, layer 3) the depths repeat, so the cube just added is lifted by 2.1
    // for every three layers below it.
    if (layer >= 3) {
      eng::Transform& t = cubes_.back().object.Get()->transform();
      t.SetPosition(t.position() + glm::vec3(0, CubeSize(2) * static_cast<float>(layer / 3), 0));
    }
  }

  // The shot counter lying on the lane, between the launcher and the red line.
  eng::GameObject& counter = world.CreateObject("shootCountText");
  auto& text = counter.AddComponent<eng::TextMesh3D>();
  text.text = "已发射12次";
  text.characterSize = 1.5f;
  text.color = {0.45f, 0.40f, 0.72f, 0.85f};
  // Slightly above y = 0, the level the first pile rests on, so the flat text does not coincide
  // with that plane.
  counter.transform().SetPosition({0.0f, 0.05f, -11.5f});
  counter.transform().SetEulerAngles({90.0f, 180.0f, 0.0f});
  counter_ = counter.ref();

  // Bursts that play only when asked.
  auto idleBurst = [&](const char* name, eng::ParticleBurstSettings burst, eng::Transform* parent) -> eng::GameObject& {
    eng::GameObject& o = world.CreateObject(name);
    if (parent != nullptr) o.transform().SetParent(parent, false);
    o.AddComponent<eng::ParticleBurst>(std::move(burst)).playOnEnable = false;
    return o;
  };
  for (int i = 0; i < 3; ++i) {  // a merge may start before the last one's sparks are gone
    eng::GameObject& flash = idleBurst("MergeFlash", MergeSparks(2), nullptr);
    // No handle to the ring is kept: Merge finds it among the flash's children and expects a
    // ParticleBurst on each of them. As a child it also moves along with the flash.
    idleBurst("MergeRing", MergeRing(2), &flash.transform());
    flashes_.push_back(flash.ref());
  }
  eng::GameObject& party = idleBurst("Celebration", eng::ParticleBurstSettings::Celebration(1.4f), nullptr);
  // Fixed in the air over the pile, whose front rows lie between z = -22 and -36.5.
  party.transform().SetPosition({0.0f, 6.0f, -30.0f});
  party.GetComponent<eng::ParticleBurst>()->unscaledTime = true;
  party_ = party.ref();
}

void DemoLane::AddCube(int value, int skin, glm::vec3 at, float yaw) {
  eng::GameObject& obj = world_.CreateObject(std::to_string(value));
  obj.SetTag(std::to_string(value));
  auto& look = obj.AddComponent<eng::Look>();
  look.material = cubeMaterial_;
  const auto& skins = game::ContentLibrary::Skins();
  // The skin index wraps around the list, and the texture name is the skin's prefix followed by
  // the value, so a texture must exist for each such pair.
  look.texture = skins[static_cast<std::size_t>(skin) % skins.size()].prefix + std::to_string(value);
  const float size = CubeSize(value);
  // Lifts the centre by half an edge so that the bottom face rests at at.y: the launcher's 8 has
  // edge 2.7 and its centre at 1.35 + 0.06 = 1.41.
  obj.transform().SetPosition({at.x, size * 0.5f + at.y, at.z});
  obj.transform().SetEulerAngles({0.0f, yaw, 0.0f});
  obj.transform().SetLocalScale(size);
  // The size is stored as the resting scale that Merge returns to.
  cubes_.push_back({obj.ref(), value, skin, size});
}

void DemoLane::Merge(std::size_t index) {
  // Also keeps the modulo below from dividing by zero; any other index wraps around the list.
  if (cubes_.empty()) return;
  const LaneCube& cube = cubes_[index % cubes_.size()];
  eng::GameObject* obj = cube.object.Get();
  if (obj == nullptr) return;
  // Ends what is still animating this cube, so an earlier pop does not compete with the new one
  // for its scale.
  eng::tween::Kill(obj->ref(), true);
  auto seq = eng::tween::NewSequence(world_);
  // Both targets come from the stored size, not the current scale, so repeated merges cannot make
  // a cube grow. An 8 goes from 2.7 to about 3.19 and back in 0.31 s.
  seq.Append(eng::tween::Scale(obj->transform(), cube.size * 1.18f, 0.09f).SetEase(eng::Ease::OutSine))
      .Append(eng::tween::Scale(obj->transform(), cube.size, 0.22f).SetEase(eng::Ease::OutBack));
  eng::GameObject* flash = flashes_[nextFlash_++ % flashes_.size()].Get();
  if (flash == nullptr) return;
  // The position is the cube's centre, so 0.6 of an edge puts the flash a tenth of an edge above
  // the top face.
  flash->transform().SetPosition(obj->transform().position() + glm::vec3(0, cube.size * 0.6f, 0));
  auto* sparks = flash->GetComponent<eng::ParticleBurst>();
  // The pooled burst still has the colours of its last use, so its settings are replaced before
  // Play.
  sparks->settings = MergeSparks(cube.value);
  sparks->Play();
  for (eng::Transform* child : flash->transform().children()) {
    auto* ring = child->gameObject().GetComponent<eng::ParticleBurst>();
    ring->settings = MergeRing(cube.value);
    ring->Play();
  }
}

void DemoLane::SetShots(int shots) {
  if (eng::GameObject* counter = counter_.Get()) {
    counter->GetComponent<eng::TextMesh3D>()->text = "已发射" + std::to_string(shots) + "次";
  }
}

void DemoLane::Celebrate() {
  if (eng::GameObject* party = party_.Get()) party->GetComponent<eng::ParticleBurst>()->Play();
}

}  // namespace demo
