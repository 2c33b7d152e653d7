#include "game/scene/LaneLook.h"

#include "engine/render/Camera.h"
#include "engine/render/Look.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Euler.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/content/LanePictures.h"
#include "game/net/MirrorMapping.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <memory>

namespace game {

namespace {

constexpr float kCanvasWidth = 1080.0f;  // the canvas's reference width, which its bands are measured in
constexpr float kPreviewReach = 1.2f;    // how far the next-cube preview reaches toward the camera

glm::quat CameraRotation(const SceneSettings& s) { return eng::EulerToQuat({s.camera.pitch, 180.0f, 0.0f}); }

eng::MeshRenderer& Flat(eng::World& world, const char* name, eng::Transform* parent, glm::vec3 at, glm::vec3 scale,
                        eng::MeshPtr mesh, glm::vec4 colour, float specular, bool shadows) {
  eng::GameObject& o = world.CreateObject(name, parent);
  o.transform().SetLocalPosition(at);
  o.transform().SetLocalScale(scale);
  auto& mr = o.AddComponent<eng::MeshRenderer>(std::move(mesh), std::make_shared<eng::Material>());
  mr.material().colour = colour;
  mr.material().specular = specular;
  mr.material().groundOcclusion = false;
  mr.castShadows = shadows;
  return mr;
}

}  // namespace

float LaneLook::CameraZ(const SceneSettings& s, glm::ivec2 screen, float size, Bands bands) {
  const auto& l = s.lane;
  const glm::vec3 up = CameraRotation(s) * glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::vec3 eye(0.0f, s.camera.height, 0.0f);
  // Height on the screen (world units from its centre) of a point, for a camera at z = 0.
  auto v = [&](glm::vec3 p) { return glm::dot(p - eye, up); };
  const float top = std::max(v({0.0f, s.camera.pileHeight, l.farZ}),
                             v({0.0f, s.look.railHeight, l.farZ - s.look.railWidth}));
  const float nearZ = std::max(l.launchPool.z + s.look.padSize * 0.5f, l.nextPosition.z + kPreviewReach);
  const float bottom = std::min(v({0.0f, 0.0f, nearZ}), v({0.0f, l.launcherHeight, l.launcherZ}));

  // The bands in world units: the canvas is scaled to the screen's width.
  const float w = static_cast<float>(std::max(screen.x, 1)), h = static_cast<float>(std::max(screen.y, 1));
  const float worldPerCanvas = (w / kCanvasWidth) * (2.0f * size / h);
  const float freeTop = size - bands.top * worldPerCanvas;
  const float freeBottom = -size + bands.bottom * worldPerCanvas;
  // Where the content's top should be: centred in the free height, or at its top when it does not fit.
  const float spare = (freeTop - freeBottom) - (top - bottom);
  const float wantedTop = spare >= 0.0f ? freeTop - spare * 0.5f : freeTop;
  // Moving the camera by dz moves every point by -dz * up.z on the screen.
  return (top - wantedTop) / up.z;
}

void LaneLook::FrameCamera(eng::Camera& camera, const SceneSettings& s, glm::ivec2 screen, float size, Bands bands) {
  eng::Transform& t = camera.transform();
  glm::vec3 p = t.localPosition();
  p.z = CameraZ(s, screen, size, bands);
  t.SetLocalPosition(p);
}

eng::Camera& LaneLook::MakeCamera(eng::World& world, const SceneSettings& s, glm::ivec2 screen, Bands bands) {
  eng::GameObject& o = world.CreateObject("Main Camera");
  o.SetTag("MainCamera");
  o.transform().SetLocalPosition({0.0f, s.camera.height, 0.0f});
  o.transform().SetLocalRotation(CameraRotation(s));
  auto& cam = o.AddComponent<eng::Camera>();
  cam.orthographic = true;
  cam.orthographicSize = s.camera.size;
  cam.nearClipPlane = s.camera.nearClip;
  cam.farClipPlane = s.camera.farClip;
  cam.backgroundColor = glm::vec4(s.look.sky, 1.0f);
  cam.skyTopColor = glm::vec4(s.look.skyTop, 1.0f);
  FrameCamera(cam, s, screen, s.camera.size, bands);
  return cam;
}

eng::GameObject& LaneLook::MakeLaunchPad(eng::World& world, const SceneSettings& s) {
  eng::GameObject& o = world.CreateObject("LaunchPool");
  o.transform().SetLocalPosition(s.lane.launchPool);
  o.transform().SetLocalScale({s.look.padSize, 0.06f, s.look.padSize});
  o.AddComponent<eng::Look>().material = "PoolLow";
  return o;
}

glm::vec4 LaneLook::PoolColour(const SceneSettings& s, std::string_view material) {
  if (material == "PoolHigh") return glm::vec4(s.look.poolHigh, 1.0f);
  if (material == "PoolMid") return glm::vec4(s.look.poolMid, 1.0f);
  return glm::vec4(s.look.poolLow, 1.0f);
}

void LaneLook::MakeArt(eng::World& world, const SceneSettings& s) {
  const auto& l = s.lane;
  const auto& k = s.look;
  const float mid = (l.backZ + l.farZ) * 0.5f;
  eng::TextureCache& textures = eng::TextureCache::Shared();

  auto& ground = Flat(world, "GroundArt", nullptr, {0.0f, -0.06f, mid}, glm::vec3(1.0f),
                      eng::MeshFactory::Plane({240.0f, 240.0f}), glm::vec4(k.ground, 1.0f), 0.05f, false);
  ground.material().texture = textures.Get(LanePictures::kFloor);
  ground.material().uvScale = {44.0f, 44.0f};
  // The own lane, and where the scene has them, the opponent's mirrored one and the shared board of the
  // same-scene match (from the own back wall to the opponent's), each shown with its scene root.
  MakeLaneArt(world, s, Root(world, "selfScene"), l.farZ, true);
  if (eng::Transform* enemy = Root(world, "enemyScene")) MakeLaneArt(world, s, enemy, l.farZ, true);
  if (eng::Transform* both = Root(world, "bothScene")) MakeLaneArt(world, s, both, kSameSceneMirror - l.backZ, false);
}

eng::Transform* LaneLook::Root(eng::World& world, std::string_view name) {
  for (eng::GameObject* o : world.AllObjects()) {
    if (o->name() == name && !o->transform().parent()) return &o->transform();
  }
  return nullptr;
}

void LaneLook::MakeLaneArt(eng::World& world, const SceneSettings& s, eng::Transform* parent, float farZ,
                           bool redLine) {
  const auto& l = s.lane;
  const auto& k = s.look;
  const float length = l.backZ - farZ;
  const float mid = (l.backZ + farZ) * 0.5f;
  auto& lane = Flat(world, "LaneArt", parent, {0.0f, 0.0f, mid}, glm::vec3(1.0f),
                    eng::MeshFactory::Plane({2.0f * l.halfWidth, length}), glm::vec4(k.lane, 1.0f), 0.12f, false);
  lane.material().texture = eng::TextureCache::Shared().Get(LanePictures::kTiles);
  lane.material().shininess = 24.0f;
  lane.material().uvScale = {1.0f, length / (l.backZ - l.farZ)};

  auto rail = eng::MeshFactory::RoundedCube(1.0f, 0.3f, 3);
  const glm::vec4 railColour(k.rail, 1.0f);
  const float w = k.railWidth, h = k.railHeight;
  Flat(world, "RailLeft", parent, {-l.halfWidth - w * 0.5f, h * 0.5f, mid}, {w, h, length + w}, rail, railColour, 0.35f,
       true);
  Flat(world, "RailRight", parent, {l.halfWidth + w * 0.5f, h * 0.5f, mid}, {w, h, length + w}, rail, railColour, 0.35f,
       true);
  Flat(world, "RailFar", parent, {0.0f, h * 0.5f, farZ - w * 0.5f}, {2.0f * (l.halfWidth + w), h, w}, rail, railColour,
       0.35f, true);
  if (!redLine) return;
  auto& red = Flat(world, "RedLineArt", parent, {0.0f, 0.03f, l.redLineZ}, {2.0f * l.halfWidth, 0.04f, 0.35f},
                   eng::MeshFactory::Box(), k.redLine, 0.0f, false);
  red.material().lit = false;
  // The own lane's stripe is drawn under the red line's trigger, so hiding the red line (level mode) hides
  // it too; the opponent's stays in its mirrored scene, shown only with it.
  if (parent != Root(world, "selfScene")) return;
  if (eng::GameObject* trigger = world.Find("red")) red.transform().SetParent(&trigger->transform(), true);
}

void LaneLook::ApplyRenderSettings(const SceneSettings& s, eng::RenderSettings& out) {
  out.shadowPlaneY = 0.0f;
  out.fogColour = s.look.sky;
  out.fogStart = s.look.fogStart;
  out.fogEnd = s.look.fogEnd;
  out.vignette = s.look.vignette;
}

void LaneLook::CubeMaterial(const SceneSettings& s, eng::Material& out) {
  out.specular = s.look.cubeSpecular;
  out.shininess = s.look.cubeShininess;
}

}  // namespace game
