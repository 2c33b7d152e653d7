// What an object shows, by name: a material (the kind of look: "Cube_High", "Cube_Preview", "PoolMid",
// "FlashPartical", ...) and a main texture by resource path (a cube face is the skin prefix plus the value,
// "Skin/Classic/256"). It is scene data and exists headless; the rules set and read it. Turning it off
// hides what draws it.
//
// A look registers itself with the world's LookSystem when it is added, wherever its object sits in the
// hierarchy, so whatever draws the world finds every look: the cubes under the pools, a template's copy
// parked anywhere, the effects, an opponent's mirrored board.
#pragma once

#include "engine/runtime/Component.h"

#include <string>

namespace eng {

class Look final : public Component {
 public:
  std::string material;
  std::string texture;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace eng
