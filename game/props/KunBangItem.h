// A binding. The same template serves twice: as the decoration of a bound cube, ice or sealed cube (a child
// of it, this component disabled, its body and colliders off, so it never collects), and as the loose
// binding a freed bound cube or a broken bound ice leaves behind (this component enabled): it jumps up
// spinning, lands somewhere in the pile, and the first numbered cube it touches collects it, which counts
// one item for the level's -1 target.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "game/core/LevelPiece.h"

#include <glm/vec3.hpp>

#include <string_view>
#include <vector>

namespace eng {
class BoxCollider;
class Rigidbody;
class World;
}  // namespace eng

namespace game {

class KunBangItem : public eng::Component, public LevelPiece {
 public:
  std::vector<eng::Ref<eng::BoxCollider>> colliders;  // turned on when the loose binding starts
  eng::Ref<eng::Rigidbody> rb;                        // turned on, and made non-kinematic, likewise
  int itemType = 0;
  bool beCollect = false;
  int size = 0;  // the target it counts for: -1 for kind 1

  static constexpr float kLooseScale = 2.3f;

  void Init(int type);
  // A torque impulse of three independent random integers from -1500 to 1500.
  void AddRandomRotate(eng::Rigidbody& body);

  void Start() override;
  void Update() override;
  void OnTriggerStay(eng::Collider& other) override;

  const char* kind() const override { return "KunBangItem"; }
  void Report(nlohmann::json& out) const override;

  // The decoration of a bound object: a copy of `item` under `holder` at local (0, 0, 0.08), turned
  // (0, 0, 300) degrees, scale 1.02. It stays disabled. Null when the template is unknown.
  static eng::GameObject* Decorate(eng::World& world, std::string_view item, eng::Transform& holder);
  // A loose binding of kind 1 from template `item`, under `pool` at the local position of the freed object.
  static KunBangItem* Release(eng::World& world, std::string_view item, eng::Transform& pool,
                              const glm::vec3& localPos);

 private:
  eng::Routine JumpAnim();
};

}  // namespace game
