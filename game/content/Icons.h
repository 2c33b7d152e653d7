// The game's icons (transparent pictures): the flying prop and skill icons "SkillPrefab/..." (with the
// revive card's heart "SkillPrefab/Alive"), the coin
// "Fly/flygold", the flying target icons "LevelFly/" + value, the level-target pictures
// "Target/" + value, and the loose binding as a target ("LevelFly/-1", "Target/-1").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"
#include "game/content/CubeFaces.h"

namespace game {

class Icons {
 public:
  explicit Icons(const CubeFaces& faces) : faces_(faces) {}

  static const std::vector<std::string>& Paths();
  // The icon at `path`; an empty image when the path is not an icon.
  eng::Image Paint(std::string_view path) const;

 private:
  Canvas Universal() const;
  Canvas BombIcon() const;
  Canvas ClearCard() const;
  Canvas Alive() const;
  Canvas AddSteps(int steps) const;
  Canvas Bonus() const;
  Canvas Elastic() const;
  Canvas Shrink() const;
  Canvas Gold() const;
  Canvas Target(int value) const;
  Canvas LooseBinding() const;

  const CubeFaces& faces_;
};

}  // namespace game
