// The progression managers' part of the scene: the scene-building manager with its unlock conditions,
// its scene data, the row of islands and its screen (MapScreenLayout); the skin shop's prices and panel
// (ShopPanelLayout); the lucky wheel and its panels (WheelPanelLayout); the network day. Each manager gets
// the scene's way to the rooms above its own (MetaServicesLink). Their load steps run in LoadOrder.
#pragma once

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

class GameManager;
struct MetaSettings;

class MetaScene {
 public:
  static void Build(eng::World& world, eng::GameObject& canvas, GameManager& gm, const MetaSettings& meta);
};

}  // namespace game
