// Everything a drawn game needs besides its world: the graphics context (a window, or an offscreen picture
// for screenshots), the renderer and the generated content the textures come from. It is made before the
// world it draws and must outlive it: the world's visuals and UI point at the renderer until the world goes.
//
//   auto graphics = game::SceneGraphics::Create({.width = 1080, .height = 2340, .offscreen = true}, &error);
//   eng::Screen::SetSize(graphics->ScreenSize());        // the scene is built for the picture's shape
//   { eng::World world(...); auto& gm = game::GameScene::Build(world, settings);
//     graphics->Attach(world, settings);
//     graphics->TakePicture(world, 40.0, "shot.png", &error); }   // the world goes first
#pragma once

#include "game/scene/SceneSettings.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <string>

namespace eng {
class GraphicsContext;
class Renderer;
class RenderSystem;
class World;
}  // namespace eng

namespace game {

class ContentLibrary;

class SceneGraphics {
 public:
  struct Options {
    int width = 540;  // window size, or the picture's size in pixels offscreen
    int height = 1170;
    bool offscreen = false;
    bool offscreenIfNoWindow = false;  // draw offscreen (with a warning) when no window can be opened
    // The screen the game reads is this wide, in the picture's shape (the virtual screen's width).
    int screenWidth = 1080;
    std::string title = "cubeshot";
    std::string fontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  };

  // Null with the reason when no context, renderer or content can be made.
  static std::unique_ptr<SceneGraphics> Create(const Options& options, std::string* error);
  ~SceneGraphics();
  SceneGraphics(const SceneGraphics&) = delete;
  SceneGraphics& operator=(const SceneGraphics&) = delete;

  // The screen the game reads now (eng::Screen once a frame is drawn): screenWidth units wide.
  glm::ivec2 ScreenSize() const;

  // Adds the scene's visuals and the drawing of every frame to `world`, built from `settings`.
  void Attach(eng::World& world, const SceneSettings& settings);
  // Steps fixed frames of 1/64 s until `at` seconds have passed, at least one, and saves the last as a PNG.
  // Only that frame is drawn; the frames before it run as in a headless game, as fast as they can or, when
  // `paced` (an online match, whose service keeps the wall clock), one every 1/64 s of real time.
  bool TakePicture(eng::World& world, double at, const std::string& path, std::string* error, bool paced = false);
  // The same, but the picture is of the first frame after which `ready()` holds, or of the frame at `limit`
  // seconds if it never does.
  bool TakePicture(eng::World& world, const std::function<bool()>& ready, double limit, const std::string& path,
                   std::string* error, bool paced = false);

  eng::GraphicsContext& context() { return *context_; }
  eng::Renderer& renderer() { return *renderer_; }
  ContentLibrary& content() { return *content_; }

 private:
  SceneGraphics() = default;

  std::unique_ptr<eng::GraphicsContext> context_;
  std::unique_ptr<eng::Renderer> renderer_;
  std::unique_ptr<ContentLibrary> content_;
  eng::RenderSystem* drawing_ = nullptr;
};

}  // namespace game
