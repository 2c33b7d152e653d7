/*
 * Moves a cube's body towards its synced pose on physics steps and destroys the cube once it has
 * shrunk away.
 */
#include "game/net/FollowingCube.h"

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/net/FollowStep.h"

namespace game {

void FollowingCube::Awake() {
  // A body assigned before Awake is kept.
  if (!rb) rb = eng::Ref<eng::Rigidbody>(gameObject().GetComponent<eng::Rigidbody>());
}

void FollowingCube::FixedUpdate() {
  // While not following, the body is left alone, so other code can move it.
  if (!Following()) return;
  eng::Rigidbody* body = rb.Get();
  if (!body) return;
  body->MoveRotation(FollowStep::Rotation(body->rotation(), syncRotation));
  body->MovePosition(FollowStep::Position(body->position(), syncPosition));
}

void FollowingCube::Update() {
  if (transform().localScale().x < kGoneScale) world().Destroy(gameObject());
}

}  // namespace game
