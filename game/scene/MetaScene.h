// The progression managers' part of the scene: the scene-building manager with its unlock conditions,
// its scene data and the row of islands; the lucky wheel; the network day; the shop's prices. Their load
// steps run in LoadOrder. The screens and panels of these managers join the scene with their features.
#pragma once

namespace eng {
class World;
}

namespace game {

class GameManager;
struct MetaSettings;

class MetaScene {
 public:
  static void Build(eng::World& world, GameManager& gm, const MetaSettings& meta);
};

}  // namespace game
