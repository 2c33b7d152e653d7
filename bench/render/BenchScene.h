// What the render benchmarks draw: one offscreen context with its renderer and the game's content (shared
// by every benchmark of a program), and the game's lane as SceneVisuals draws it, with a pile of cubes.
#pragma once

#include "engine/render/MeshFactory.h"
#include "game/scene/SceneSettings.h"

#include <benchmark/benchmark.h>
#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <string>

namespace eng {
class GraphicsContext;
class Renderer;
class World;
}  // namespace eng

namespace game {
class ContentLibrary;
class GameManager;
}

namespace bench {

struct Gpu {
  std::unique_ptr<eng::GraphicsContext> context;
  std::unique_ptr<eng::Renderer> renderer;
  std::unique_ptr<game::ContentLibrary> content;
  game::SceneSettings settings;
  std::string error;  // why there is no renderer

  // 540 × 1170 offscreen, the game's 1080-wide screen; made on first use.
  static Gpu& Shared();
};

// The lane (its art, look and camera framed for the picture), and `cubes` cubes of 11 values in `skins`
// skins (each value and skin its own face texture, each cube its own material, as the game makes them).
void BuildLane(eng::World& world, Gpu& gpu, int cubes, int skins, eng::CubeQuality quality);

// The game's own frame drawn into a picture of `picture` pixels: the real scene (GameScene) with its visuals
// and a fresh in-memory store, made ready by `start` (a mode started, cubes placed), then one whole world
// step (input, physics, components, UI, drawing) an iteration, after `each` when given. Counts the draw
// calls of the last frame.
using SceneStart = std::function<void(eng::World&, game::GameManager&)>;
void RunSceneFrames(benchmark::State& state, glm::ivec2 picture, const SceneStart& start,
                    const std::function<void(game::GameManager&)>& each = {});

}  // namespace bench
