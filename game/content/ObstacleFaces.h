// Faces of the level obstacles and special cubes (opaque, like cube faces):
//   "Obstacle/AddStep8", "Obstacle/AddStep4", "Obstacle/AddStep2"  add-steps cube as it shows 8, 4, 2
//   "Obstacle/Ice"                                                  ice cube
//   "Obstacle/WenHao"                                               question-mark cube
//   "Obstacle/XuanWo"                                               vortex cube
//   "Obstacle/KunBnag8" ... "Obstacle/KunBnag64"                    sealed cube of 8, 16, 32, 64
//   "Cube/Wan", "Cube/Bomb"                                         universal cube and bomb faces
// and "Obstacle/KunBang", the transparent rope binding laid over a bound cube.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"
#include "game/content/CubeFaces.h"

namespace game {

class ObstacleFaces {
 public:
  explicit ObstacleFaces(const CubeFaces& faces) : faces_(faces) {}

  static const std::vector<std::string>& Paths();
  eng::Image Paint(std::string_view path) const;  // empty when the path is not one of these

 private:
  Canvas AddStep(int value, int steps) const;
  Canvas Ice() const;
  Canvas QuestionMark() const;
  Canvas Vortex() const;
  Canvas Sealed(int value) const;
  Canvas Universal() const;
  Canvas Bomb() const;
  Canvas Binding() const;

  const CubeFaces& faces_;
};

}  // namespace game
