/*
 * Maps a scene number to its theme's builder and keeps one finished layout per scene for the rest
 * of the process.
 */
#include "game/content/island/Islands.h"

#include <array>

#include "game/content/island/IslandThemes.h"

namespace game {

IslandLayout Islands::Make(int scene) {
  switch (scene) {
    case 1: return islands::MeadowVillage();
    case 2: return islands::Harbour();
    case 3: return islands::SnowVillage();
    case 4: return islands::DesertOasis();
    case 5: return islands::LanternTown();
    case 6: return islands::CandyLand();
    case 7: return islands::SkyGarden();
    default: {
      IslandLayout none;
      none.scene = 0;
      return none;
    }
  }
}

const IslandLayout& Islands::Layout(int scene) {
  // The first call makes all the layouts at once; the language runs this initialiser once even if
  // threads race. Slot 0 holds the empty layout, which any number out of range is sent to below.
  static const std::array<IslandLayout, kCount + 1> made = [] {
    std::array<IslandLayout, kCount + 1> all;
    all[0] = Make(0);
    for (int n = 1; n <= kCount; ++n) all[static_cast<std::size_t>(n)] = Make(n);
    return all;
  }();
  return made[static_cast<std::size_t>(scene >= 1 && scene <= kCount ? scene : 0)];
}

}  // namespace game
