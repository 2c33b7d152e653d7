// Makes the game's generated pictures reachable by path through the renderer's texture cache: cube faces of
// every skin, obstacle and special cubes, icons, UI sprites and effect sprites, each painted the first time
// something draws it.
#pragma once

#include "engine/render/TextureCache.h"
#include "game/content/ContentLibrary.h"

namespace demo {

// Registers one generator per content prefix. `content` must outlive the cache's use of it.
void RegisterContentTextures(eng::TextureCache& cache, game::ContentLibrary& content);

}  // namespace demo
