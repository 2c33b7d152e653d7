// A binding: the decoration of a bound cube (disabled) or a loose binding to collect (enabled). Its own
// behaviour is inert until its feature lands; releasing one (a bound cube or a bound ice cube is freed)
// already works.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

#include <glm/vec3.hpp>

#include <string_view>

namespace game {

class KunBangItem : public eng::Component {
 public:
  int itemType = 1;
  void Init(int type) { itemType = type; }

  // A loose binding of kind 1 from template `item`, under `pool` at the local position of the freed object.
  static void Release(eng::World& world, std::string_view item, eng::Transform& pool, const glm::vec3& localPos) {
    eng::GameObject* o = world.Instantiate(item, &pool);
    if (!o) return;
    o->transform().SetLocalPosition(localPos);
    if (KunBangItem* k = o->GetComponent<KunBangItem>()) {
      k->SetEnabled(true);
      k->Init(1);
    }
  }
};

}  // namespace game
