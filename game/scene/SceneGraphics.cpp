/*
 * Owns the graphics context, the renderer and the game's content, and connects them to a world.
 * Create makes them in that order, since each step needs the one before, and returns null with a
 * message if one fails. Attach then adds the drawing systems to a world, and TakePicture steps
 * that world without drawing until the wanted moment, draws one frame and saves it.
 */
#include "game/scene/SceneGraphics.h"

#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/World.h"
#include "game/content/ContentLibrary.h"
#include "game/scene/SceneVisuals.h"

#include <chrono>
#include <thread>

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace game {

std::unique_ptr<SceneGraphics> SceneGraphics::Create(const Options& o, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  std::unique_ptr<SceneGraphics> g(new SceneGraphics());
  eng::ContextOptions context;
  context.width = o.width;
  context.height = o.height;
  context.title = o.title;
  context.offscreen = o.offscreen;
  g->context_ = eng::GraphicsContext::Create(context, error);
  // The second try is made only when a window was asked for and the options allow going without
  // one.
  if (!g->context_ && !o.offscreen && o.offscreenIfNoWindow) {
    spdlog::warn("no window ({}), drawing offscreen", *error);
    context.offscreen = true;
    g->context_ = eng::GraphicsContext::Create(context, error);
  }
  if (!g->context_) {
    *error = "cannot open a window: " + *error;
    return nullptr;
  }
  eng::RendererOptions renderer;
  renderer.font.path = o.fontPath;
  renderer.logicalWidth = o.screenWidth;
  g->renderer_ = eng::Renderer::Create(*g->context_, renderer, error);
  if (!g->renderer_) return nullptr;
  try {
    ContentOptions content;
    content.fontPath = o.fontPath;
    g->content_ = std::make_unique<ContentLibrary>(content);
  } catch (const std::exception& e) {
    *error = e.what();
    return nullptr;
  }
  // The pictures are there before the world is built: panels set their sprites as the scene is laid out.
  g->content_->RegisterTextures(g->renderer_->Textures());
  return g;
}

// The renderer and its textures belong to the context: they go first.
SceneGraphics::~SceneGraphics() {
  renderer_.reset();
  context_.reset();
}

// Needs both the context and the renderer, which are set in every object Create returns.
glm::ivec2 SceneGraphics::ScreenSize() const { return renderer_->ScreenSizeFor(context_->DrawableSize()); }

void SceneGraphics::Attach(eng::World& world, const SceneSettings& settings) {
  world.AddSystem<SceneVisuals>(world, *renderer_, *content_, settings);
  // The pointer refers to a system held by the world, so it must not be used once that world is
  // gone.
  drawing_ = &world.AddSystem<eng::RenderSystem>(*renderer_);
}

bool SceneGraphics::TakePicture(eng::World& world, double at, const std::string& path, std::string* error,
                                bool paced) {
  return TakePicture(world, [] { return false; }, at, path, error, paced);
}

bool SceneGraphics::TakePicture(eng::World& world, const std::function<bool()>& ready, double limit,
                                const std::string& path, std::string* error, bool paced) {
  if (drawing_) drawing_->enabled = false;
  // Stops one frame early so that the drawn step lands on the limit. With a frame of 0.02 and a
  // limit of 0.1 starting from 0, four steps reach 0.08 and the drawn one 0.1; the 1e-9 keeps
  // rounding from adding a fifth. If ready is true at once, only the drawn step runs.
  const double last = limit - eng::World::kHeadlessFrameTime;
  const auto start = std::chrono::steady_clock::now();
  const auto frame = std::chrono::duration<double>(eng::World::kHeadlessFrameTime);
  for (std::int64_t k = 1; world.clock().unscaledTime + 1e-9 < last && !ready(); ++k) {
    world.Step(eng::World::kHeadlessFrameTime);
    // Each deadline is counted from the start, not from the previous step, so a slow step is
    // caught up and delays do not add up.
    if (paced) std::this_thread::sleep_until(start + k * frame);
  }
  if (drawing_) drawing_->enabled = true;
  world.Step(eng::World::kHeadlessFrameTime);
  return renderer_->SaveScreenshot(path, error);
}

}  // namespace game
