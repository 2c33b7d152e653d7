// What a drawn object shows: a material by name and a main texture by resource path (a cube face is the
// skin prefix plus the value, "Cube/skin1/256"). The renderer resolves both.
#pragma once

#include "engine/runtime/Component.h"

#include <string>

namespace game {

class Look : public eng::Component {
 public:
  std::string material;
  std::string texture;
};

}  // namespace game
