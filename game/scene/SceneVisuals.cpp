#include "game/scene/SceneVisuals.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/UiSystem.h"
#include "game/content/ContentLibrary.h"
#include "game/core/GameManager.h"
#include "game/core/Look.h"
#include "game/scene/GameScene.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

namespace game {

namespace {

eng::CubeQuality QualityOf(const std::string& material) {
  if (material == "Cube_Mid") return eng::CubeQuality::Mid;
  if (material == "Cube_Low") return eng::CubeQuality::Low;
  if (material == "Cube_VeryLow") return eng::CubeQuality::VeryLow;
  return eng::CubeQuality::High;
}

}  // namespace

struct SceneVisuals::State {
  eng::Renderer& renderer;
  ContentLibrary& content;
  eng::Ref<GameManager> gm;  // a handle: the controller may go before the visuals
  std::map<eng::CubeQuality, eng::MeshPtr> cubeMeshes;
  eng::MaterialPtr poolMaterial;
  eng::Ref<eng::MeshRenderer> poolRenderer;
  std::unordered_map<std::uint64_t, std::string> shownTexture;  // by object id

  State(eng::Renderer& r, ContentLibrary& c, GameManager& g) : renderer(r), content(c), gm(&g) {}

  eng::MeshPtr CubeMesh(eng::CubeQuality q) {
    auto& m = cubeMeshes[q];
    if (!m) m = eng::MeshFactory::RoundedCube(q);
    return m;
  }

  void Dress(eng::GameObject& o, const Look& look) {
    if (look.material == GameScene::kFlash) {
      o.AddComponent<eng::ParticleBurst>(eng::ParticleBurstSettings::MergeFlash({1.0f, 0.85f, 0.35f, 1.0f}, 1.4f));
      return;
    }
    if (look.material == GameScene::kExplosion) {
      o.AddComponent<eng::ParticleBurst>(eng::ParticleBurstSettings::Explosion(1.2f));
      return;
    }
    if (look.material.rfind("Cube_", 0) != 0) return;
    auto& mr = o.AddComponent<eng::MeshRenderer>(CubeMesh(QualityOf(look.material)), std::make_shared<eng::Material>());
    mr.material().specular = 0.9f;
    mr.material().shininess = 90.0f;
  }

  void Sync(eng::GameObject& o) {
    const Look* look = o.GetComponent<Look>();
    if (!look) return;
    eng::MeshRenderer* mr = o.GetComponent<eng::MeshRenderer>();
    if (!mr && !o.GetComponent<eng::ParticleBurst>()) {
      Dress(o, *look);
      mr = o.GetComponent<eng::MeshRenderer>();
    }
    if (!mr) return;
    mr->visible = look->enabled();
    std::string& shown = shownTexture[o.id().Key()];
    if (shown != look->texture) {
      shown = look->texture;
      mr->material().texture = look->texture.empty() ? nullptr : renderer.Textures().Get(look->texture);
    }
  }

  void SyncChildren(const eng::ObjectRef& parent) {
    eng::GameObject* p = parent.Get();
    if (!p) return;
    for (eng::Transform* t : p->transform().children()) {
      if (!t->gameObject().destroyed()) Sync(t->gameObject());
    }
  }
};

SceneVisuals::SceneVisuals(eng::World& world, eng::Renderer& renderer, ContentLibrary& content, GameManager& gm,
                           const SceneSettings& settings)
    : s_(std::make_unique<State>(renderer, content, gm)) {
  renderer.Textures().AddGenerator("Skin/", [&content](const std::string& path, eng::Image* out) {
    const eng::Image* img = content.Texture(path);
    if (!img) return false;
    *out = *img;
    return true;
  });

  // The UI canvases (score, best, combo group, floating score texts, switches) draw over the picture.
  eng::UiSystem::Of(world).AttachRenderer(renderer);

  eng::RenderSettings& rs = renderer.Settings();
  rs.shadowPlaneY = 0.0f;
  rs.fogColour = {0.74f, 0.80f, 0.98f};
  rs.fogStart = 55.0f;
  rs.fogEnd = 80.0f;
  rs.vignette = 0.3f;

  const auto& l = settings.lane;
  const float length = l.backZ - l.farZ;
  const float mid = (l.backZ + l.farZ) * 0.5f;

  auto flat = [&](const char* name, glm::vec3 pos, glm::vec3 scale, eng::MeshPtr mesh, glm::vec4 colour,
                  float specular, bool shadows) -> eng::MeshRenderer& {
    eng::GameObject& o = world.CreateObject(name);
    o.transform().SetPosition(pos);
    o.transform().SetLocalScale(scale);
    auto& mr = o.AddComponent<eng::MeshRenderer>(std::move(mesh), std::make_shared<eng::Material>());
    mr.material().colour = colour;
    mr.material().specular = specular;
    mr.material().groundOcclusion = false;
    mr.castShadows = shadows;
    return mr;
  };
  flat("GroundArt", {0, -0.06f, mid}, glm::vec3(1.0f), eng::MeshFactory::Plane({240.0f, 240.0f}),
       {0.40f, 0.46f, 0.84f, 1.0f}, 0.05f, false);
  flat("LaneArt", {0, 0.0f, mid}, glm::vec3(1.0f), eng::MeshFactory::Plane({2.0f * l.halfWidth, length}),
       {0.70f, 0.77f, 0.97f, 1.0f}, 0.12f, false);
  auto rail = eng::MeshFactory::RoundedCube(1.0f, 0.3f, 3);
  const glm::vec4 railColour{0.97f, 0.74f, 0.86f, 1.0f};
  flat("RailLeft", {-l.halfWidth - 0.6f, 0.7f, mid}, {1.2f, 1.4f, length + 1.2f}, rail, railColour, 0.35f, true);
  flat("RailRight", {l.halfWidth + 0.6f, 0.7f, mid}, {1.2f, 1.4f, length + 1.2f}, rail, railColour, 0.35f, true);
  flat("RailFar", {0, 0.7f, l.farZ - 0.6f}, {2.0f * l.halfWidth + 2.4f, 1.4f, 1.2f}, rail, railColour, 0.35f, true);
  auto& red = flat("RedLineArt", {0, 0.03f, l.redLineZ}, {2.0f * l.halfWidth, 0.04f, 0.35f}, eng::MeshFactory::Box(),
                   {1.0f, 0.25f, 0.32f, 0.85f}, 0.0f, false);
  red.material().lit = false;
  auto& pool = flat("LaunchPoolArt", {l.launchPool.x, l.launchPool.y, l.launchPool.z}, {4.6f, 0.06f, 4.6f},
                    eng::MeshFactory::RoundedCube(1.0f, 0.4f, 4), {0.42f, 0.38f, 0.62f, 1.0f}, 0.8f, false);
  s_->poolRenderer = eng::Ref<eng::MeshRenderer>(&pool);

  if (eng::GameObject* aim = gm.aimLine.Get()) {
    aim->transform().SetLocalScale({0.3f, 0.02f, 14.0f});
    auto& mr = aim->AddComponent<eng::MeshRenderer>(eng::MeshFactory::Box(), std::make_shared<eng::Material>());
    mr.material().colour = {1.0f, 1.0f, 1.0f, 0.55f};
    mr.material().lit = false;
    mr.castShadows = false;
  }

  if (eng::Camera* cam = gm.cam.Get()) {
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 300.0f;
    cam->backgroundColor = {0.74f, 0.80f, 0.98f, 1.0f};
    cam->skyTopColor = {0.55f, 0.72f, 1.0f, 1.0f};
  }
}

SceneVisuals::~SceneVisuals() = default;

void SceneVisuals::OnLateFrame(eng::World& /*world*/) {
  State& s = *s_;
  GameManager* controller = s.gm.Get();
  if (!controller) return;
  GameManager& gm = *controller;
  s.SyncChildren(gm.shootPool);
  s.SyncChildren(gm.firePoint2);
  s.SyncChildren(gm.nextPosition);
  s.SyncChildren(gm.effectPool);

  if (eng::MeshRenderer* pool = s.poolRenderer.Get()) {
    const Look* look = gm.poolMat.Get();
    const std::string m = look ? look->material : "PoolLow";
    pool->material().colour = m == "PoolHigh"  ? glm::vec4(0.95f, 0.62f, 0.22f, 1.0f)
                              : m == "PoolMid" ? glm::vec4(0.35f, 0.70f, 0.95f, 1.0f)
                                               : glm::vec4(0.42f, 0.38f, 0.62f, 1.0f);
  }
  // Forget textures of objects that are gone, now and then.
  if (s.shownTexture.size() > 512) s.shownTexture.clear();
}

}  // namespace game
