// The builders of the seven islands, one file each. Islands::Make picks one by the scene's number.
#pragma once

#include "game/content/island/IslandLayout.h"

namespace game::islands {

IslandLayout MeadowVillage();
IslandLayout Harbour();
IslandLayout SnowVillage();
IslandLayout DesertOasis();
IslandLayout LanternTown();
IslandLayout CandyLand();
IslandLayout SkyGarden();

}  // namespace game::islands
