// A numbered cube: a physics body with a solid box and a slightly larger trigger box, a face showing its
// value, and optionally the wobble effect. Its label is always its value in decimal ("2" ... "65536").
//
// It runs the merge rule: every physics step while another collider stays inside its trigger volume, the
// cube nearer to the launcher pivot produces the merged cube and the farther one only locks itself, so a
// touching pair merges once whichever side the physics engine reports first. Obstacles are met through
// their one interface (Obstacle.h): the rule looks it up once and acts on what the obstacle says.
#pragma once

#include "engine/runtime/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Collider;
class Random;
}

namespace game {

class Obstacle;
class Wobble;

class CellBox : public eng::Component {
 public:
  std::int32_t id = 2;
  float nowtimer = 2.0f;
  std::string onlyID;
  Wobble* wobbleMesh = nullptr;  // on the same object; lives as long as the cube
  bool locked = false;
  bool newbone = true;
  bool die = false;
  bool waterbox = false;
  bool canover = false;
  bool canCheck = false;
  bool iamWan = false;
  bool inscene = false;
  bool haveKunBang = false;
  std::int32_t kunbangType = 0;
  std::vector<std::string> typeItems;  // binding visuals by kind (templates)

  // Three characters drawn uniformly from 0-9a-z.
  static std::string Str(eng::Random& random);

  void SetCanOver() { canover = true; }
  void InitKunBang(int type);

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;

 private:
  // One counted touch of an obstacle: its reaction, and what it does to this cube.
  void TakeHit(Obstacle& obstacle);
};

}  // namespace game
