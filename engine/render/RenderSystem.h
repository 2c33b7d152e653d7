// Hooks a Renderer into a world's frame loop: at step 7 it draws the world and shows the picture.
// The application owns the context and the renderer (they outlive the world); headless worlds simply
// have no RenderSystem.
//
//   auto context = eng::GraphicsContext::Create(options, &error);
//   auto renderer = eng::Renderer::Create(*context, {}, &error);
//   world.AddSystem<eng::RenderSystem>(*renderer);
#pragma once

#include "engine/render/Renderer.h"
#include "engine/runtime/WorldSystem.h"

namespace eng {

class RenderSystem : public WorldSystem {
 public:
  explicit RenderSystem(Renderer& renderer) : renderer_(renderer) {}
  // Off: frames run without drawing (a capture that only wants its last frame drawn).
  bool enabled = true;
  void OnRender(World& world) override {
    if (enabled) renderer_.DrawWorld(world);
  }
  Renderer& renderer() { return renderer_; }

 private:
  Renderer& renderer_;
};

}  // namespace eng
