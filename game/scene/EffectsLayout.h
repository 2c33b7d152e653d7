// The visual effects' pieces of the scene: the colour themes on the effect manager (scene data), the
// circle image behind the score that follows the theme ("crricle"), the celebration burst "partc" over the
// lane (its look "Celebration"), the play camera whose background follows the theme, and the templates of
// the award flights' items: one per fly icon ("SkillPrefab/Wan", "Fly/flygold", "LevelFly/256", ...), an
// icon that pops in on "jump". The floor is the lane's art, which only a drawn world has (SceneVisuals
// hands it over).
#pragma once

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

class EffectManager;
class GameManager;
struct SceneSettings;

class EffectsLayout {
 public:
  static constexpr const char* kCelebration = "Celebration";

  static void Build(eng::World& world, eng::GameObject& canvas, GameManager& gm, EffectManager& effects,
                    const SceneSettings& settings);
  static void RegisterFlyTemplates(eng::World& world);
};

}  // namespace game
