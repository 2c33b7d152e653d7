/*
 * Hooks one generator per path prefix into the texture cache; each copies out the picture the
 * content library returns, or reports false when it gets none.
 */
#include "apps/presentation-demo/ContentTextures.h"

#include <string>

namespace demo {

void RegisterContentTextures(eng::TextureCache& cache, game::ContentLibrary& content) {
  for (const char* prefix : {"Skin/", "Obstacle/", "Cube/", "SkillPrefab/", "Fly/", "LevelFly/", "Target/", "UI/", "Fx/"}) {
    cache.AddGenerator(prefix, [&content](const std::string& path, eng::Image* out) {
      const eng::Image* img = content.Texture(path);
      if (img == nullptr) return false;
      *out = *img;
      return true;
    });
  }
}

}  // namespace demo
