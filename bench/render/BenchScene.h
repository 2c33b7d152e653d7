// What the render benchmarks draw: one offscreen context with its renderer and the game's content (shared
// by every benchmark of a program), and the game's lane as SceneVisuals draws it, with a pile of cubes.
#pragma once

#include "engine/render/MeshFactory.h"
#include "game/scene/SceneSettings.h"

#include <memory>
#include <string>

namespace eng {
class GraphicsContext;
class Renderer;
class World;
}  // namespace eng

namespace game {
class ContentLibrary;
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

}  // namespace bench
