// A cube whose pose follows targets that arrive in the opponent's texts: on every physics step its body
// takes one FollowStep towards `syncPosition` and `syncRotation`, so it glides between frames and never
// overshoots. `asked` marks a cube the board being applied mentions;
// the sweep after a whole board removes the unmarked ones (EnemyCurrentCell).
//
// Two kinds follow: the display-only mirror of the two-scene match (CellBoxSync, always following) and the
// cube of the shared same-scene board (CellBoxSame, following only while the opponent has the board).
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng {
class Rigidbody;
}

namespace game {

class FollowingCube : public eng::Component {
 public:
  // Below this scale a cube shrinking away destroys itself.
  static constexpr float kGoneScale = 0.15f;

  bool asked = false;
  eng::Ref<eng::Rigidbody> rb;
  glm::vec3 syncPosition{0.0f};
  glm::quat syncRotation{1.0f, 0.0f, 0.0f, 0.0f};

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

 protected:
  // Whether the cube follows its targets now.
  virtual bool Following() const = 0;
};

}  // namespace game
