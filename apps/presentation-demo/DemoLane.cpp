#include "apps/presentation-demo/DemoLane.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh3D.h"
#include "engine/tween/Tweens.h"
#include "game/content/ContentLibrary.h"

namespace demo {
namespace {

// A white picture whose brightness `shade(u, v)` gives (u, v in -1 … 1 across one tile); the material colour
// themes it.
template <typename Shade>
eng::Image Greyscale(int w, int h, Shade shade) {
  eng::Image img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto k = static_cast<std::uint8_t>(std::clamp(shade(x, y), 0.0f, 1.0f) * 255.0f);
      std::uint8_t* p = img.At(x, y);
      p[0] = p[1] = p[2] = k;
      p[3] = 255;
    }
  }
  return img;
}

// Distance of (u, v) outside a rounded square tile of half-size `half` and corner `radius`, as grout 0 … 1.
float Grout(float u, float v, float half, float radius, float sharpness) {
  const float qx = std::max(std::abs(u) - half, 0.0f), qy = std::max(std::abs(v) - half, 0.0f);
  const float d = std::sqrt(qx * qx + qy * qy) - radius;
  return std::clamp(d * sharpness + 0.5f, 0.0f, 1.0f);
}

float Unit(int i, int n) { return (static_cast<float>(i % n) + 0.5f) / static_cast<float>(n) * 2.0f - 1.0f; }

// The ground around the lane: big soft tiles.
eng::Image FloorTile() {
  return Greyscale(128, 128, [](int x, int y) {
    const float u = Unit(x, 128), v = Unit(y, 128);
    return 1.0f - 0.09f * Grout(u, v, 0.8f, 0.12f, 28.0f) + 0.03f * (1.0f - v);
  });
}

// The lane: 5 × 15 tiles, brighter toward the launcher, darker along the rails.
eng::Image LaneArt() {
  const int w = 320, h = 960, tile = 64;
  return Greyscale(w, h, [&](int x, int y) {
    const float u = Unit(x, tile), v = Unit(y, tile);
    const float grout = Grout(u, v, 0.78f, 0.14f, 26.0f);
    const float along = static_cast<float>(y) / static_cast<float>(h);  // 0 far end, 1 launcher
    const float edge = std::abs(static_cast<float>(x) / static_cast<float>(w) * 2.0f - 1.0f);
    const float band = std::clamp((edge - 0.86f) * 12.0f, 0.0f, 1.0f);
    return 0.86f + 0.14f * along - 0.08f * grout - 0.10f * band + 0.035f * (1.0f - v) * (1.0f - grout);
  });
}

// The flash colour of a value: warm for small values, cooler as they grow (as the faces are).
glm::vec4 FlashColour(int value) {
  static const glm::vec4 colours[] = {{1.0f, 0.45f, 0.55f, 1}, {1.0f, 0.65f, 0.25f, 1}, {1.0f, 0.85f, 0.3f, 1},
                                      {0.55f, 0.9f, 0.35f, 1}, {0.3f, 0.9f, 0.8f, 1},   {0.4f, 0.7f, 1.0f, 1}};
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

float CubeSize(int value) { return 1.8f + 0.3f * std::log2(static_cast<float>(std::max(value, 2))); }

DemoLane::DemoLane(eng::World& world, eng::Renderer& renderer, int cubeCount, eng::CubeQuality quality)
    : world_(world), renderer_(renderer), cubeMesh_(eng::MeshFactory::RoundedCube(quality)) {
  eng::RenderSettings& s = renderer.Settings();
  s.shadowPlaneY = 0.0f;
  s.fogColour = {0.74f, 0.80f, 0.98f};
  s.fogStart = 52.0f;
  s.fogEnd = 75.0f;
  s.vignette = 0.3f;

  // Camera: behind the launcher, high up, looking down the lane.
  eng::GameObject& camObj = world.CreateObject("Main Camera");
  camObj.SetTag("MainCamera");
  auto& cam = camObj.AddComponent<eng::Camera>();
  cam.orthographic = true;
  cam.orthographicSize = 23.0f;
  cam.nearClipPlane = 0.3f;
  cam.farClipPlane = 200.0f;
  cam.backgroundColor = {0.74f, 0.80f, 0.98f, 1.0f};
  cam.skyTopColor = {0.55f, 0.72f, 1.0f, 1.0f};
  camObj.transform().SetPosition({0.0f, 39.9f, 6.5f});
  camObj.transform().SetEulerAngles({50.0f, 180.0f, 0.0f});

  auto flat = [&](const char* name, eng::MeshPtr mesh, glm::vec3 at) -> eng::MeshRenderer& {
    auto& mr = world.CreateObject(name).AddComponent<eng::MeshRenderer>(std::move(mesh),
                                                                         std::make_shared<eng::Material>());
    mr.castShadows = false;
    mr.material().groundOcclusion = false;
    mr.transform().SetPosition(at);
    return mr;
  };
  auto& ground = flat("Ground", eng::MeshFactory::Plane({220.0f, 220.0f}), {0, -0.05f, -30});
  ground.material().colour = {0.40f, 0.46f, 0.84f, 1.0f};
  ground.material().texture = std::make_shared<eng::Texture>(FloorTile(), eng::TextureOptions{true, true, false}, "floor");
  ground.material().uvScale = {40.0f, 40.0f};
  ground.material().specular = 0.05f;

  auto& lane = flat("Lane", eng::MeshFactory::Plane({20.0f, 60.0f}), {0, 0, -22});
  lane.material().texture = std::make_shared<eng::Texture>(LaneArt(), eng::TextureOptions{}, "lane");
  lane.material().colour = {0.66f, 0.74f, 0.96f, 1.0f};
  lane.material().specular = 0.12f;
  lane.material().shininess = 24.0f;

  auto wallMesh = eng::MeshFactory::RoundedCube(1.0f, 0.3f, 3);
  auto wallMat = std::make_shared<eng::Material>();
  wallMat->colour = {0.97f, 0.74f, 0.86f, 1.0f};
  wallMat->specular = 0.35f;
  for (float side : {-1.0f, 1.0f}) {
    auto& wall = world.CreateObject("Wall").AddComponent<eng::MeshRenderer>(wallMesh, wallMat);
    wall.transform().SetPosition({side * 10.6f, 0.6f, -22.0f});
    wall.transform().SetLocalScale({1.2f, 1.2f, 60.0f});
  }

  auto& red = flat("RedLine", eng::MeshFactory::Box(), {0, 0.03f, -16.0f});
  red.material().colour = {1.0f, 0.25f, 0.32f, 0.85f};
  red.material().lit = false;
  red.transform().SetLocalScale({20.0f, 0.04f, 0.35f});

  auto padMat = std::make_shared<eng::Material>();
  padMat->colour = {0.42f, 0.38f, 0.62f, 1.0f};
  padMat->specular = 0.8f;
  auto& pad = world.CreateObject("Launcher").AddComponent<eng::MeshRenderer>(
      eng::MeshFactory::RoundedCube(1.0f, 0.35f, 4), padMat);
  pad.transform().SetPosition({0, 0.3f, -6.0f});
  pad.transform().SetLocalScale({4.2f, 0.6f, 4.2f});

  // The cube waiting on the launcher, then a pile up the lane: three rows, the big values at the back, each
  // cube in the next skin so all six show twice.
  AddCube(8, 0, {0.0f, 0.6f, -6.0f}, 0.0f);
  struct Spot {
    int value;
    float x, z, yaw;
  };
  static const Spot pile[] = {{2048, -5.0f, -35.5f, 8.0f},  {1024, 0.8f, -36.5f, -12.0f}, {512, 6.4f, -35.0f, 15.0f},
                              {256, -6.8f, -29.0f, -18.0f}, {128, -2.2f, -29.5f, 6.0f},   {64, 2.4f, -28.5f, -8.0f},
                              {32, 6.9f, -29.0f, 20.0f},    {16, -6.0f, -23.0f, 12.0f},   {8, -2.0f, -22.5f, -20.0f},
                              {4, 2.0f, -23.0f, 4.0f},      {2, 6.0f, -22.0f, -14.0f}};
  eng::Random& random = world.random();
  for (int i = 1; i < cubeCount; ++i) {
    const std::size_t n = static_cast<std::size_t>(i - 1);
    const Spot& spot = pile[n % std::size(pile)];
    const int layer = static_cast<int>(n / std::size(pile));  // more than a dozen: stack further piles behind
    const float jitter = layer == 0 ? 0.0f : random.Range(-1.2f, 1.2f);
    AddCube(spot.value, i % 6, {spot.x + jitter, 0.0f, spot.z - 7.0f * static_cast<float>(layer % 3)},
            spot.yaw + jitter * 10.0f);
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
  counter.transform().SetPosition({0.0f, 0.05f, -11.5f});
  counter.transform().SetEulerAngles({90.0f, 180.0f, 0.0f});
  counter_ = counter.ref();

  // Bursts that play only when asked.
  auto idleBurst = [&](const char* name, eng::ParticleBurstSettings settings, eng::Transform* parent) -> eng::GameObject& {
    eng::GameObject& o = world.CreateObject(name);
    if (parent != nullptr) o.transform().SetParent(parent, false);
    o.AddComponent<eng::ParticleBurst>(std::move(settings)).playOnEnable = false;
    return o;
  };
  for (int i = 0; i < 3; ++i) {  // a merge may start before the last one's sparks are gone
    eng::GameObject& flash = idleBurst("MergeFlash", MergeSparks(2), nullptr);
    idleBurst("MergeRing", MergeRing(2), &flash.transform());
    flashes_.push_back(flash.ref());
  }
  eng::GameObject& party = idleBurst("Celebration", eng::ParticleBurstSettings::Celebration(1.4f), nullptr);
  party.transform().SetPosition({0.0f, 6.0f, -30.0f});
  party.GetComponent<eng::ParticleBurst>()->unscaledTime = true;
  party_ = party.ref();
}

void DemoLane::AddCube(int value, int skin, glm::vec3 at, float yaw) {
  eng::GameObject& obj = world_.CreateObject(std::to_string(value));
  obj.SetTag(std::to_string(value));
  auto& mr = obj.AddComponent<eng::MeshRenderer>(cubeMesh_, std::make_shared<eng::Material>());
  const auto& skins = game::ContentLibrary::Skins();
  mr.material().texture = renderer_.Textures().Get(skins[static_cast<std::size_t>(skin) % skins.size()].prefix +
                                                   std::to_string(value));
  mr.material().specular = 0.9f;
  mr.material().shininess = 90.0f;
  const float size = CubeSize(value);
  obj.transform().SetPosition({at.x, size * 0.5f + at.y, at.z});
  obj.transform().SetEulerAngles({0.0f, yaw, 0.0f});
  obj.transform().SetLocalScale(size);
  cubes_.push_back({obj.ref(), value, skin, size});
}

void DemoLane::Merge(std::size_t index) {
  if (cubes_.empty()) return;
  const LaneCube& cube = cubes_[index % cubes_.size()];
  eng::GameObject* obj = cube.object.Get();
  if (obj == nullptr) return;
  eng::tween::Kill(obj->ref(), true);
  auto seq = eng::tween::NewSequence(world_);
  seq.Append(eng::tween::Scale(obj->transform(), cube.size * 1.18f, 0.09f).SetEase(eng::Ease::OutSine))
      .Append(eng::tween::Scale(obj->transform(), cube.size, 0.22f).SetEase(eng::Ease::OutBack));
  eng::GameObject* flash = flashes_[nextFlash_++ % flashes_.size()].Get();
  if (flash == nullptr) return;
  flash->transform().SetPosition(obj->transform().position() + glm::vec3(0, cube.size * 0.6f, 0));
  auto* sparks = flash->GetComponent<eng::ParticleBurst>();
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
