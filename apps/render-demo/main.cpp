// render-demo: the renderer on its own. The game's lane look (game::LaneLook, drawn by game::SceneVisuals)
// with a dozen numbered cubes as plain mesh renderers, soft shadows, particle bursts, a 3D shot counter and
// 2D text drawn straight through the sprite batch, in a window or offscreen.
//
//   render-demo                                   window (540 x 1170), Esc or close to quit, F11 full screen
//   render-demo --screenshot out.png --at 1.5     picture of the frame at 1.5 s (offscreen without DISPLAY)
//   render-demo --offscreen --screenshot out.png  never opens a window
#include <CLI/CLI.hpp>
#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FramePacer.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh3D.h"
#include "engine/render/internal/SpriteBatch.h"
#include "engine/runtime/World.h"
#include "game/scene/LaneLook.h"
#include "game/scene/SceneGraphics.h"
#include "game/scene/SceneSettings.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Cube edge for a value: 2 → 1.825, each doubling + 0.45 (the game's display sizes).
float CubeSize(int value) {
  const float exponent = std::log2(static_cast<float>(value));
  return 1.375f + 0.45f * exponent;
}

// A white rounded rectangle with soft edges, for 2D panels (drawn nine-sliced).
eng::Image Pill(int w, int h, float radius) {
  eng::Image img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float px = std::abs(static_cast<float>(x) + 0.5f - w * 0.5f) - (w * 0.5f - radius);
      const float py = std::abs(static_cast<float>(y) + 0.5f - h * 0.5f) - (h * 0.5f - radius);
      const float d = std::sqrt(std::max(px, 0.0f) * std::max(px, 0.0f) + std::max(py, 0.0f) * std::max(py, 0.0f)) - radius;
      const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
      std::uint8_t* p = img.At(x, y);
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(a * 255.0f);
    }
  }
  return img;
}

// Nine-sliced panel from a square-cornered picture with `corner` pixels of border.
void Panel(eng::SpriteBatch& b, eng::Texture* tex, glm::vec2 min, glm::vec2 max, float corner, float texCorner,
           const glm::vec4& colour) {
  const float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
  const float xs[4] = {min.x, min.x + corner, max.x - corner, max.x};
  const float ys[4] = {min.y, min.y + corner, max.y - corner, max.y};
  const float us[4] = {0, texCorner / tw, 1 - texCorner / tw, 1};
  const float vs[4] = {1, 1 - texCorner / th, texCorner / th, 0};  // v runs down the picture
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      b.DrawImage({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, tex, colour, {us[i], vs[j + 1]}, {us[i + 1], vs[j]});
    }
  }
}

// What the 2D overlay covers at the top (title, score, best) and at the bottom (the hint), in canvas units
// of a 1080-wide screen: the camera frames the lane between them.
constexpr game::LaneLook::Bands kOverlayBands{500.0f, 210.0f};

struct Demo {
  eng::World world{eng::WorldOptions{7, false}};
  eng::Renderer* renderer = nullptr;
  std::vector<eng::GameObject*> cubes;
  eng::TexturePtr pill;
  int shots = 12;
};

void BuildScene(Demo& demo, const game::SceneSettings& settings, int cubeCount, eng::CubeQuality quality) {
  eng::World& world = demo.world;
  eng::Renderer& r = *demo.renderer;

  // The camera and the launch pad as the game has them (the lane's art comes with the graphics).
  game::LaneLook::MakeCamera(world, settings, eng::Screen::Size(), kOverlayBands);
  game::LaneLook::MakeLaunchPad(world, settings);

  // Cubes: the one waiting on the launcher, and a pile up the lane.
  auto cubeMesh = eng::MeshFactory::RoundedCube(quality);
  auto addCube = [&](int value, glm::vec3 pos, float yaw) {
    eng::GameObject& obj = world.CreateObject(std::to_string(value));
    obj.SetTag(std::to_string(value));
    auto& mr = obj.AddComponent<eng::MeshRenderer>(cubeMesh, std::make_shared<eng::Material>());
    mr.material().texture = r.Textures().Get("Skin/Classic/" + std::to_string(value));
    game::LaneLook::CubeMaterial(settings, mr.material());
    const float size = CubeSize(value);
    obj.transform().SetPosition({pos.x, size * 0.5f + pos.y, pos.z});
    obj.transform().SetEulerAngles({0.0f, yaw, 0.0f});
    obj.transform().SetLocalScale(size);
    demo.cubes.push_back(&obj);
  };
  addCube(8, {0, 0.06f, -6.0f}, 0.0f);
  const int values[] = {2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4, 2, 16, 8, 32};
  eng::Random& random = world.random();
  int placed = 0;
  for (int i = 0; placed < cubeCount - 1; ++i) {
    const int value = values[i % 16];
    const float size = CubeSize(value);
    const int row = placed / 4;
    const float x = -6.6f + static_cast<float>(placed % 4) * 4.4f + random.Range(-0.6f, 0.6f);
    const float z = -20.0f - static_cast<float>(row % 6) * 5.0f - random.Range(0.0f, 1.0f) - size * 0.2f;
    const float lift = row >= 6 ? CubeSize(2) * 1.1f * static_cast<float>(row / 6) : 0.0f;
    addCube(value, {x, lift, z}, random.Range(-25.0f, 25.0f));
    ++placed;
  }

  // The shot counter lying on the lane.
  eng::GameObject& counter = world.CreateObject("shootCountText");
  auto& text = counter.AddComponent<eng::TextMesh3D>();
  text.text = "已发射" + std::to_string(demo.shots) + "次";
  text.characterSize = 1.6f;
  text.color = {0.55f, 0.42f, 0.55f, 0.9f};
  counter.transform().SetPosition({0.0f, 0.05f, -11.5f});
  counter.transform().SetEulerAngles({90.0f, 180.0f, 0.0f});

  // Bursts: a merge flash on a cube, an explosion and the celebration confetti.
  eng::GameObject& flash = world.CreateObject("MergeFlash");
  flash.transform().SetPosition(demo.cubes[4]->transform().position() + glm::vec3(0, 1.0f, 0));
  flash.AddComponent<eng::ParticleBurst>(eng::ParticleBurstSettings::MergeFlash({1.0f, 0.8f, 0.3f, 1.0f}, 1.4f));
  eng::GameObject& boom = world.CreateObject("Explosion");
  boom.transform().SetPosition({-6.5f, 1.5f, -33.0f});
  boom.AddComponent<eng::ParticleBurst>(eng::ParticleBurstSettings::Explosion(1.2f));
  eng::GameObject& party = world.CreateObject("Celebration");
  party.transform().SetPosition({0.0f, 2.0f, -18.0f});
  party.AddComponent<eng::ParticleBurst>(eng::ParticleBurstSettings::Celebration(1.2f));

  // 2D: the title, a score pill and a hint.
  demo.pill = std::make_shared<eng::Texture>(Pill(64, 64, 28.0f), eng::TextureOptions{false, false, false}, "pill");
  r.AddOverlay([&demo, &r](eng::SpriteBatch& b, glm::ivec2 screen) {
    const float w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
    const float k = w / 540.0f;  // layout designed for 540 wide
    eng::GlyphAtlas& atlas = r.Glyphs();
    const glm::vec2 titleAt(w * 0.5f, h - 120.0f * k);
    b.DrawText(atlas, "合成方块 2048", titleAt + glm::vec2(0, -6.0f * k), 54.0f * k, {0.16f, 0.12f, 0.42f, 0.35f},
               eng::TextAlign::Center);
    for (int i = 0; i < 8; ++i) {  // outline
      const float a = 0.785398f * static_cast<float>(i);
      b.DrawText(atlas, "合成方块 2048", titleAt + glm::vec2(std::cos(a), std::sin(a)) * (3.0f * k), 54.0f * k,
                 {0.30f, 0.22f, 0.62f, 1.0f}, eng::TextAlign::Center);
    }
    b.DrawText(atlas, "合成方块 2048", titleAt, 54.0f * k, {1, 1, 1, 1}, eng::TextAlign::Center);
    Panel(b, demo.pill.get(), {w * 0.5f - 110 * k, h - 210 * k}, {w * 0.5f + 110 * k, h - 160 * k}, 25 * k, 28,
          {0.25f, 0.16f, 0.32f, 0.45f});
    b.DrawText(atlas, "得分 1286", {w * 0.5f, h - 196 * k}, 30.0f * k, {1.0f, 0.93f, 0.55f, 1}, eng::TextAlign::Center);
    b.DrawText(atlas, "最高 4096", {w * 0.5f, h - 244 * k}, 22.0f * k, {0.30f, 0.22f, 0.62f, 0.9f}, eng::TextAlign::Center);
    Panel(b, demo.pill.get(), {w * 0.5f - 150 * k, 50 * k}, {w * 0.5f + 150 * k, 100 * k}, 25 * k, 28,
          {1, 1, 1, 0.7f});
    b.DrawText(atlas, "按住拖动瞄准，松手发射", {w * 0.5f, 67 * k}, 22.0f * k, {0.42f, 0.3f, 0.45f, 1},
               eng::TextAlign::Center);
  });
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"render-demo: the renderer on a sample lane"};
  std::string screenshot;
  double at = 1.0;
  bool offscreen = false;
  int width = 540, height = 1170, cubes = 12;
  double seconds = 0.0;
  std::string qualityName = "High";
  app.add_option("--screenshot", screenshot, "write a PNG of the frame at --at seconds, then quit");
  app.add_option("--at", at, "time of the screenshot in seconds")->check(CLI::Range(0.0, 3600.0));
  app.add_flag("--offscreen", offscreen, "draw without a window");
  app.add_option("--width", width, "picture width")->check(CLI::Range(16, 8192));
  app.add_option("--height", height, "picture height")->check(CLI::Range(16, 8192));
  app.add_option("--cubes", cubes, "number of cubes")->check(CLI::Range(1, 2000));
  app.add_option("--seconds", seconds, "quit after this many seconds (window)")->check(CLI::Range(0.0, 86400.0));
  app.add_option("--quality", qualityName, "cube mesh quality")->check(CLI::IsMember({"VeryLow", "Low", "Mid", "High"}));
  CLI11_PARSE(app, argc, argv);
  const eng::CubeQuality quality = qualityName == "VeryLow" ? eng::CubeQuality::VeryLow
                                   : qualityName == "Low"   ? eng::CubeQuality::Low
                                   : qualityName == "Mid"   ? eng::CubeQuality::Mid
                                                            : eng::CubeQuality::High;

  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) offscreen = true;
  std::string error;
  const auto settings = game::SceneSettings::LoadDefault(CUBESHOT_DEFAULT_DATA_DIR, error);
  if (!settings) {
    spdlog::error("{}", error);
    return 1;
  }
  auto graphics = game::SceneGraphics::Create({.width = width,
                                               .height = height,
                                               .offscreen = offscreen,
                                               .offscreenIfNoWindow = true,
                                               .screenWidth = settings->screenWidth,
                                               .title = "cubeshot render demo",
                                               .fontPath = kFont},
                                              &error);
  if (!graphics) {
    spdlog::error("{}", error);
    return 1;
  }
  eng::Renderer* renderer = &graphics->renderer();

  int exitCode = 0;
  {
    Demo demo;
    demo.renderer = renderer;
    eng::Screen::SetSize(graphics->ScreenSize());
    graphics->Attach(demo.world, *settings);  // the lane, its look, every frame drawn
    BuildScene(demo, *settings, cubes, quality);

    eng::FramePacer pacer;
    if (!screenshot.empty()) {
      // Fixed steps of 1/64 s up to the asked time, like a headless run: the same picture every time.
      if (!graphics->TakePicture(demo.world, at, screenshot, &error)) {
        spdlog::error("{}", error);
        exitCode = 1;
      }
      const eng::FrameStats& st = renderer->Stats();
      spdlog::info("frame: {} draw calls, {} instances, {} triangles, {} shadows, {} particles", st.drawCalls,
                   st.instances, st.triangles, st.shadows, st.particles);
    } else {
      bool running = true;
      float burstClock = 0.0f;
      while (running) {
        running = graphics->context().PumpEvents([&](const SDL_Event& e) {
          if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) running = false;
        });
        const float dt = pacer.Wait(demo.world.clock().targetFrameRate);
        demo.world.Step(dt);
        burstClock += dt;
        if (burstClock > 2.5f) {  // replay the bursts now and then
          burstClock = 0.0f;
          for (const char* name : {"MergeFlash", "Explosion", "Celebration"}) {
            if (eng::GameObject* o = demo.world.Find(name)) o->GetComponent<eng::ParticleBurst>()->Play();
          }
        }
        if (seconds > 0.0 && demo.world.clock().unscaledTime >= seconds) running = false;
      }
      const double elapsed = demo.world.clock().unscaledTime;
      spdlog::info("{} frames in {:.1f} s ({:.1f} per second, target {})", demo.world.clock().frameCount, elapsed,
                   elapsed > 0 ? static_cast<double>(demo.world.clock().frameCount) / elapsed : 0.0,
                   demo.world.clock().targetFrameRate);
    }
  }
  return exitCode;
}
