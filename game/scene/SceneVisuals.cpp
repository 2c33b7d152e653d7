#include "game/scene/SceneVisuals.h"

#include "engine/render/Look.h"
#include "engine/render/LookSystem.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/UiSystem.h"
#include "game/app/EffectManager.h"
#include "game/content/ContentLibrary.h"
#include "game/scene/EffectsLayout.h"
#include "game/scene/GameScene.h"
#include "game/scene/IslandLook.h"
#include "game/scene/LaneLook.h"

#include <map>
#include <string>

namespace game {

namespace {

eng::CubeQuality QualityOf(const std::string& material) {
  if (material == "Cube_Mid") return eng::CubeQuality::Mid;
  if (material == "Cube_Low") return eng::CubeQuality::Low;
  if (material == "Cube_VeryLow") return eng::CubeQuality::VeryLow;
  return eng::CubeQuality::High;
}

eng::MeshRenderer& RendererOf(eng::GameObject& o, const eng::MeshPtr& mesh) {
  eng::MeshRenderer* mr = o.GetComponent<eng::MeshRenderer>();
  if (!mr) mr = &o.AddComponent<eng::MeshRenderer>(mesh, std::make_shared<eng::Material>());
  mr->mesh = mesh;
  return *mr;
}

}  // namespace

// Gives each look its drawing parts; meshes are made once and shared.
struct SceneVisuals::Dresser {
  SceneSettings settings;
  std::map<eng::CubeQuality, eng::MeshPtr> cubeMeshes;
  eng::MeshPtr pad = eng::MeshFactory::RoundedCube(1.0f, 0.4f, 4);
  eng::MeshPtr box = eng::MeshFactory::Box();
  eng::MeshPtr cylinder = eng::MeshFactory::Cylinder(0.5f, 1.0f, 32);
  eng::MeshPtr foot = eng::MeshFactory::Cone(0.5f, 1.0f, 32, 0.34f);

  explicit Dresser(const SceneSettings& s) : settings(s) {}

  eng::MeshPtr CubeMesh(eng::CubeQuality q) {
    eng::MeshPtr& m = cubeMeshes[q];
    if (!m) m = eng::MeshFactory::RoundedCube(q);
    return m;
  }

  // The projectile mode's nozzle: a white foot, a glossy blue barrel with a white lip, and a spray of
  // drops at its mouth that every shot replays.
  void DressNozzle(eng::GameObject& o, const std::string& m) {
    if (m == "NozzleSpray") {
      if (o.GetComponent<eng::ParticleBurst>()) return;
      eng::ParticleBurstSettings spray;
      spray.count = 16;
      spray.colours = {{0.55f, 0.85f, 1.0f, 0.9f}, {0.85f, 0.96f, 1.0f, 0.9f}, {0.3f, 0.7f, 1.0f, 0.9f}};
      spray.sizeMin = 0.35f;
      spray.sizeMax = 0.7f;
      spray.speedMin = 4.0f;
      spray.speedMax = 9.0f;
      spray.lifeMin = 0.35f;
      spray.lifeMax = 0.7f;
      spray.direction = {0.0f, 0.4f, -0.92f};  // up the lane, as the shots go
      spray.spreadDegrees = 30.0f;
      spray.additive = false;
      o.AddComponent<eng::ParticleBurst>(spray);
      return;
    }
    const bool barrel = m == "NozzleBarrel";
    eng::MeshRenderer& mr = RendererOf(o, m == "NozzleBase" ? foot : cylinder);
    mr.material().colour = barrel ? glm::vec4(0.16f, 0.62f, 0.95f, 1.0f) : glm::vec4(0.96f, 0.97f, 1.0f, 1.0f);
    mr.material().specular = 0.9f;
    mr.material().shininess = 80.0f;
  }

  void Dress(eng::GameObject& o, const eng::Look& look) {
    const std::string& m = look.material;
    if (m == GameScene::kFlash) {
      if (!o.GetComponent<eng::ParticleBurst>()) {
        o.AddComponent<eng::ParticleBurst>(eng::ParticleBurstSettings::MergeFlash({1.0f, 0.85f, 0.35f, 1.0f}, 1.4f));
      }
    } else if (m == GameScene::kExplosion) {
      if (!o.GetComponent<eng::ParticleBurst>()) {
        o.AddComponent<eng::ParticleBurst>(eng::ParticleBurstSettings::Explosion(1.2f));
      }
    } else if (m.starts_with("Cube_")) {
      LaneLook::CubeMaterial(settings, RendererOf(o, CubeMesh(QualityOf(m))).material());
    } else if (m == "Obstacle" || m == "Obstacle_Faded") {
      // Obstacle cubes are drawn as cubes; the vortex fades while it lets cubes pass.
      eng::Material& mat = RendererOf(o, CubeMesh(eng::CubeQuality::High)).material();
      LaneLook::CubeMaterial(settings, mat);
      mat.colour = {1.0f, 1.0f, 1.0f, m == "Obstacle" ? 1.0f : 0.2f};
    } else if (m == "Binding") {
      // The rope over a bound cube, and the loose binding: a see-through shell with the rope picture.
      eng::MeshRenderer& mr = RendererOf(o, CubeMesh(eng::CubeQuality::Mid));
      mr.material().blend = eng::BlendMode::Transparent;
      mr.material().doubleSided = true;
      mr.castShadows = false;
    } else if (m.starts_with("Pool")) {
      eng::MeshRenderer& mr = RendererOf(o, pad);
      mr.material().colour = LaneLook::PoolColour(settings, m);
      mr.material().specular = 0.8f;
      mr.material().groundOcclusion = false;
      mr.castShadows = false;
    } else if (m == GameScene::kRedLineFlash) {
      // Drawn at alpha 0 until the red-line watch makes it flash.
      eng::MeshRenderer& mr = RendererOf(o, box);
      mr.material().colour = {1.0f, 0.12f, 0.2f, 0.0f};
      mr.material().lit = false;
      mr.castShadows = false;
    } else if (IslandLook::Dress(o, look)) {
    } else if (m == EffectsLayout::kCelebration) {
      if (!o.GetComponent<eng::ParticleBurst>()) {
        o.AddComponent<eng::ParticleBurst>(eng::ParticleBurstSettings::Celebration(1.0f));
      }
    } else if (m.starts_with("Nozzle")) {
      DressNozzle(o, m);
    } else if (m == "AimLine") {
      eng::MeshRenderer& mr = RendererOf(o, box);
      mr.material().colour = {1.0f, 1.0f, 1.0f, 0.55f};
      mr.material().lit = false;
      mr.castShadows = false;
    }
  }
};

SceneVisuals::SceneVisuals(eng::World& world, eng::Renderer& renderer, ContentLibrary& content,
                           const SceneSettings& settings)
    : dresser_(std::make_unique<Dresser>(settings)) {
  content.RegisterTextures(renderer.Textures());
  LaneLook::ApplyRenderSettings(settings, renderer.Settings());
  LaneLook::MakeArt(world, settings);
  // The lane's tiles are the floor the colour theme tints.
  if (EffectManager* effects = EffectManager::instance) {
    if (eng::GameObject* lane = world.Find("LaneArt")) effects->floorMesh = lane->ref();
  }
  // The UI canvases draw over the picture.
  eng::UiSystem::Of(world).AttachRenderer(renderer);
  Dresser* d = dresser_.get();
  eng::LookSystem::Of(world).SetDresser([d](eng::GameObject& o, const eng::Look& look) { d->Dress(o, look); },
                                        &renderer.Textures());
}

// The world's looks system goes with the world, as this does: nothing to undo.
SceneVisuals::~SceneVisuals() = default;

}  // namespace game
