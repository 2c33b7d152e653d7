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
#include "game/core/PlayCamera.h"
#include "game/core/TextLabel.h"
#include "game/scene/GameScene.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

namespace game {

namespace {

// Rich-text tags are for the UI layer; the HUD lines drawn here show the plain text in the tag's colour.
std::string PlainText(const std::string& rich, glm::vec4* colour) {
  std::string out;
  for (std::size_t i = 0; i < rich.size();) {
    if (rich[i] == '<') {
      const std::size_t end = rich.find('>', i);
      if (end == std::string::npos) break;
      const std::string tag = rich.substr(i + 1, end - i - 1);
      if (colour && tag.rfind("color=#", 0) == 0 && tag.size() >= 13) {
        const auto hex = [&](std::size_t at) { return std::stoi(tag.substr(at, 2), nullptr, 16) / 255.0f; };
        *colour = {hex(7), hex(9), hex(11), 1.0f};
      }
      i = end + 1;
      continue;
    }
    out.push_back(rich[i++]);
  }
  return out;
}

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
  GameManager& gm;
  std::map<eng::CubeQuality, eng::MeshPtr> cubeMeshes;
  eng::MaterialPtr poolMaterial;
  eng::Ref<eng::MeshRenderer> poolRenderer;
  eng::Ref<eng::Camera> camera;
  std::unordered_map<std::uint64_t, std::string> shownTexture;  // by object id
  int overlay = -1;

  State(eng::Renderer& r, ContentLibrary& c, GameManager& g) : renderer(r), content(c), gm(g) {}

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

  if (PlayCamera* play = gm.cam.Get()) {
    auto& cam = play->gameObject().AddComponent<eng::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = play->orthographicSize;
    cam.nearClipPlane = 0.3f;
    cam.farClipPlane = 300.0f;
    cam.backgroundColor = {0.74f, 0.80f, 0.98f, 1.0f};
    cam.skyTopColor = {0.55f, 0.72f, 1.0f, 1.0f};
    s_->camera = eng::Ref<eng::Camera>(&cam);
  }

  State* st = s_.get();
  s_->overlay = renderer.AddOverlay([st](eng::SpriteBatch& b, glm::ivec2 screen) {
    const float w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
    const float k = w / 540.0f;
    eng::GlyphAtlas& atlas = st->renderer.Glyphs();
    auto line = [&](const eng::Ref<TextLabel>& label, glm::vec2 at, float size, glm::vec4 colour) {
      const TextLabel* t = label.Get();
      if (!t || !t->gameObject().activeInHierarchy() || t->text.empty()) return;
      const std::string plain = PlainText(t->text, &colour);
      b.DrawText(atlas, plain, at + glm::vec2(0, -3.0f * k), size * k, {0.16f, 0.12f, 0.42f, 0.35f},
                 eng::TextAlign::Center);
      b.DrawText(atlas, plain, at, size * k, colour, eng::TextAlign::Center);
    };
    const GameManager& g = st->gm;
    line(g.shootCountText, {w * 0.5f, h - 140.0f * k}, 18.0f, {0.30f, 0.22f, 0.62f, 0.9f});
    line(g.buttomText, {w * 0.5f, 40.0f * k}, 24.0f, {0.42f, 0.3f, 0.45f, 1});
    // The label over the next-cube preview, where the camera sees the preview.
    const eng::GameObject* next = g.nextTextObj.Get();
    const eng::GameObject* holder = g.nextPosition.Get();
    const eng::Camera* cam = st->camera.Get();
    if (next && holder && cam && next->activeInHierarchy()) {
      if (const TextLabel* t = next->GetComponent<TextLabel>(); t && !t->text.empty()) {
        const glm::vec3 p = cam->WorldToScreenPoint(holder->transform().position() + glm::vec3(0.0f, 2.2f, 0.0f));
        const glm::vec2 picture = cam->PixelSize();
        const glm::vec2 at(p.x * w / std::max(picture.x, 1.0f), p.y * h / std::max(picture.y, 1.0f));
        b.DrawText(atlas, t->text, at, 18.0f * k, {0.30f, 0.22f, 0.62f, 0.95f}, eng::TextAlign::Center);
      }
    }
  });
}

SceneVisuals::~SceneVisuals() {
  if (s_->overlay >= 0) s_->renderer.RemoveOverlay(s_->overlay);
}

void SceneVisuals::OnLateFrame(eng::World& /*world*/) {
  State& s = *s_;
  GameManager& gm = s.gm;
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
  if (eng::Camera* cam = s.camera.Get()) {
    if (const PlayCamera* play = gm.cam.Get()) cam->orthographicSize = play->orthographicSize;
  }
  // Forget textures of objects that are gone, now and then.
  if (s.shownTexture.size() > 512) s.shownTexture.clear();
}

}  // namespace game
