/*
 * Switches the box between solid and passable: a hit makes it passable, the end of the cooldown
 * solid again, and SetSolid changes body, colliders and look together.
 */
#include "game/props/XuanWoBox.h"

#include "engine/runtime/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/render/Look.h"

#include <nlohmann/json.hpp>

namespace game {

void XuanWoBox::OnGetHitted() {
  if (!BeginHit()) return;
  SetSolid(false);
  Flash();
}

void XuanWoBox::OnCooledDown() { SetSolid(true); }

void XuanWoBox::SetSolid(bool solid) {
  // With its colliders off nothing would stop a moving body, so it is kinematic meanwhile.
  if (eng::Rigidbody* body = gameObject().GetComponent<eng::Rigidbody>()) body->SetIsKinematic(!solid);
  for (const eng::Ref<eng::BoxCollider>& c : colliders) {
    if (eng::BoxCollider* box = c.Get()) box->SetEnabled(solid);
  }
  // alpha feeds Report; the look itself changes through the material name.
  alpha = solid ? 1.0f : 0.2f;
  if (eng::Look* look = gameObject().GetComponent<eng::Look>()) look->material = solid ? kSolidMaterial : kFadedMaterial;
}

void XuanWoBox::Report(nlohmann::json& out) const {
  ObstacleBox::Report(out);
  out["alpha"] = alpha;
}

}  // namespace game
