// presentation-demo: the look and sound of cubeshot in one screen. A lane with a dozen cubes of different
// values in all six skins, merge flashes and confetti, the in-game HUD (score, best, coins, a target bar)
// and the game-over panel opened with its animator's "open", with a working revive and restart button,
// the background music, the merge ladder and button clicks.
//
//   presentation-demo                                   window (540 x 1170): click the buttons; Esc quits
//   presentation-demo --screenshot out.png --at 4       picture of the frame at 4 s (offscreen without DISPLAY)
//   presentation-demo --offscreen --screenshot out.png  never opens a window
//   presentation-demo --seconds 20                      quit by itself after 20 s
#include <CLI/CLI.hpp>
#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "apps/presentation-demo/DemoDirector.h"
#include "apps/presentation-demo/DemoHud.h"
#include "apps/presentation-demo/DemoLane.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"
#include "engine/render/FramePacer.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/World.h"
#include "game/content/ContentLibrary.h"
#include "game/scene/LaneLook.h"
#include "game/scene/SceneGraphics.h"
#include "game/scene/SceneSettings.h"

namespace {

struct Options {
  std::string screenshot;
  double at = 4.0;
  bool offscreen = false;
  double seconds = 0.0;
  int width = 540, height = 1170, cubes = 12;
  std::string quality = "High";
};

eng::CubeQuality QualityFromName(const std::string& name) {
  if (name == "VeryLow") return eng::CubeQuality::VeryLow;
  if (name == "Low") return eng::CubeQuality::Low;
  if (name == "Mid") return eng::CubeQuality::Mid;
  return eng::CubeQuality::High;
}

// Feeds the window's mouse, touch and key events to the world's input (and so to the UI's buttons), in the
// screen's units.
void ForwardEvent(const SDL_Event& e, eng::GraphicsContext& context, eng::InputSystem& input, bool& running) {
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) running = false;
  eng::SdlInput::Forward(input, e, eng::SdlInput::Mapping::OfWindow(context.Window(), eng::Screen::Size()));
}

int Run(const Options& o) {
  // The game's own lane look, drawn as the game draws it.
  std::string error;
  const auto settings = game::SceneSettings::LoadDefault(CUBESHOT_DEFAULT_DATA_DIR, error);
  if (!settings) {
    spdlog::error("{}", error);
    return 1;
  }
  auto graphics = game::SceneGraphics::Create({.width = o.width,
                                               .height = o.height,
                                               .offscreen = o.offscreen,
                                               .offscreenIfNoWindow = true,
                                               .screenWidth = settings->screenWidth,
                                               .title = "cubeshot presentation demo"},
                                              &error);
  if (!graphics) {
    spdlog::error("{}", error);
    return 1;
  }
  eng::GraphicsContext* context = &graphics->context();
  eng::Renderer* renderer = &graphics->renderer();
  game::ContentLibrary* content = &graphics->content();

  // A capture steps fixed frames as fast as it can, so it stays silent; a window plays through the speakers.
  const bool capture = !o.screenshot.empty();
  std::unique_ptr<eng::AudioDevice> audio = eng::AudioDevice::Open({.silent = context->Offscreen() || capture});
  eng::AudioSource music, effects;
  audio->Attach(&music);
  audio->Attach(&effects);

  int exitCode = 0;
  {
    eng::World world(eng::WorldOptions{7, false});
    eng::InputSystem& input = eng::InputSystem::Of(world);
    eng::Screen::SetSize(graphics->ScreenSize());
    graphics->Attach(world, *settings);  // the lane, the looks dressed, the UI and every frame drawn
    game::LaneLook::MakeCamera(world, *settings, eng::Screen::Size(),
                               {demo::DemoHud::kTopBand, demo::DemoHud::kBottomBand});
    demo::DemoLane lane(world, *settings, o.cubes, QualityFromName(o.quality));
    demo::DemoHud hud(world, *content);
    auto& director = world.CreateObject("DemoDirector").AddComponent<demo::DemoDirector>(lane, hud, *content, music, effects);

    if (capture) {
      // Fixed steps of 1/64 s up to the asked time, like a headless run: the same picture every time.
      while (world.clock().unscaledTime + 1e-9 < o.at) {
        world.Step(eng::World::kHeadlessFrameTime);
        audio->Advance(eng::World::kHeadlessFrameTime);
      }
      if (world.clock().frameCount == 0) world.Step(eng::World::kHeadlessFrameTime);
      if (!renderer->SaveScreenshot(o.screenshot, &error)) {
        spdlog::error("{}", error);
        exitCode = 1;
      } else {
        spdlog::info("wrote {} ({}x{}) at {:.2f} s", o.screenshot, renderer->PictureSize().x, renderer->PictureSize().y,
                     world.clock().unscaledTime);
      }
    } else {
      eng::FramePacer pacer;
      bool running = true;
      while (running) {
        if (!context->PumpEvents([&](const SDL_Event& e) { ForwardEvent(e, *context, input, running); })) running = false;
        const float dt = pacer.Wait(world.clock().targetFrameRate);
        world.Step(dt);
        audio->Advance(dt);
        if (o.seconds > 0.0 && world.clock().unscaledTime >= o.seconds) running = false;
      }
    }
    const eng::FrameStats& st = renderer->Stats();
    spdlog::info("{} frames, last: {} draw calls, {} triangles, {} shadows, {} particles; {} merges, {} clicks, {}",
                 world.clock().frameCount, st.drawCalls, st.triangles, st.shadows, st.particles, director.totalMerges(),
                 director.clicks(), audio->silent() ? "silent audio" : "SDL audio");
  }
  audio->Detach(&music);
  audio->Detach(&effects);
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"presentation-demo: the game's look and sound on one screen"};
  Options o;
  app.add_option("--screenshot", o.screenshot, "write a PNG of the frame at --at seconds, then quit");
  app.add_option("--at", o.at, "time of the screenshot in seconds")->check(CLI::Range(0.0, 3600.0));
  app.add_flag("--offscreen", o.offscreen, "draw without a window (and without sound)");
  app.add_option("--seconds", o.seconds, "quit after this many seconds (window)")->check(CLI::Range(0.0, 86400.0));
  app.add_option("--width", o.width, "picture width")->check(CLI::Range(64, 8192));
  app.add_option("--height", o.height, "picture height")->check(CLI::Range(64, 8192));
  app.add_option("--cubes", o.cubes, "number of cubes")->check(CLI::Range(1, 2000));
  app.add_option("--quality", o.quality, "cube mesh quality")->check(CLI::IsMember({"VeryLow", "Low", "Mid", "High"}));
  CLI11_PARSE(app, argc, argv);
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) o.offscreen = true;
  return Run(o);
}
