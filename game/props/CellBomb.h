// The bomb: a prop that takes the place of the cube waiting on the launcher. It sits still (kinematic) until
// it is shot; then it explodes on the first numbered object it stays in contact with, or 3 s after the shot,
// whichever comes first, and only once. The explosion stops it, hides its look, sends its flash out into the
// effect pool, and shows its blast range (`checkRange`, a BombCheck box trigger of `blastSize` world units)
// for 0.25 s, after which the bomb goes with its range. Whatever numbered object is inside the range when it
// appears enters it at the next physics step and is removed (BombCheck): no list is walked and nothing is
// pushed.
//
//   waiting    on the launcher, kinematic; contacts do nothing
//   flying     `canCheck` (set by the launch); `timer` counts down; the first contact with anything but the
//              floor, the red line or an unlabelled object loads the next cube
//   exploded   `locked` (by contact) or `die` (by the timer); the range is live; if no first contact has
//              loaded the next cube, the explosion does, so a bomb that only rolled on the floor never
//              leaves the launcher empty
//   destroyed  0.25 s after the explosion (DesTroyBomb)
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

#include <glm/vec3.hpp>

#include <string_view>

namespace eng {
class Look;
}

namespace game {

class CellBomb : public eng::Component {
 public:
  static constexpr float kFuse = 3.0f;         // seconds from the shot to the explosion by itself
  static constexpr float kBlastLife = 0.25f;   // seconds the blast range lives
  static constexpr const char* kDesTroyBomb = "DesTroyBomb";
  static constexpr const char* kLabel = "Bomb";

  bool locked = false;   // exploded by a contact
  bool die = false;      // exploded by its timer
  bool newbone = true;   // shot and not yet touched anything
  bool canCheck = false; // shot (the launcher sets it)
  float timer = kFuse;
  eng::ObjectRef checkRange;          // the blast range (BombCheck and its trigger), hidden until the explosion
  eng::ObjectRef bombParticle;        // the explosion effect, hidden until the explosion
  eng::Ref<eng::Look> meshRenderer;   // the bomb's look, hidden at the explosion
  glm::vec3 blastSize{10.0f, 8.0f, 10.0f};  // world units of the blast range

  // One of the 18 labels of numbered objects: "2", "4", ... "262144".
  static bool IsNumbered(std::string_view label);

  bool exploded() const { return locked || die; }

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;

  // The explosion without a contact (the timer).
  void AutoBomb();
  void DesTroyBomb();

 private:
  void Explode();
  void ShowBlastRange();
  void SendOutParticle();
};

}  // namespace game
