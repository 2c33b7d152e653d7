// The menu's camera rig (the mode switch's cam1) keeps the menu's view when the screen changes shape (a
// phone turned, a window or page resized). The menu's pose is the play camera's as framed for a session's
// first camera size, farther out (MenuScene::kZoom times that size), lifted along the camera's up (kLift)
// and tilted a little towards the horizon (kTilt). Once the play camera is framed again for a new shape
// (LaneFraming), the pose is taken again; a rig resting on the menu goes there at once, one that is in a
// mode or on its way glides back to the new pose when the mode is left.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {
class Camera;
}

namespace game {

class LaneFraming;

class MenuRig : public eng::Component {
 public:
  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float size = 1.0f;
  };
  static Pose PoseOf(const eng::Camera& camera);
  static void Apply(eng::Camera& camera, const Pose& pose);

  eng::Ref<eng::Camera> play;       // the play camera (cam2)
  eng::Ref<LaneFraming> framing;    // what frames it for the screen's shape
  float firstSize = 1.0f;           // the play camera's size at a session's start, for the shape framed

  // The menu's pose now.
  const Pose& menuPose() const { return menu_; }
  // Takes the menu's pose from the play camera as it stands (its size taken to be `firstSize`).
  void TakeMenuPose();
  void Update() override;

 private:
  Pose menu_;
  glm::ivec2 framedFor_{0, 0};
};

}  // namespace game
