/*
 * Fills the shoot pool with cubes from the controller's prefab, placed on a fixed grid and set up
 * as already launched, so that the same arguments give the same pile.
 */
#include "game/scene/TestPile.h"

#include <string>

#include "engine/render/Look.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"

namespace game {

void TestPile::Place(GameManager& gm, int cubes, float nearZ) {
  eng::World& world = gm.gameObject().world();
  eng::Transform& pool = gm.shootPool->transform();
  for (int i = 0; i < cubes; ++i) {
    const int layer = i / 60, k = i % 60, row = k / 6, col = k % 6;
    // For i = 67: layer 1, row 1, column 1, and (7 + 1) % 5 = 3 gives 2 << 3 = 16.
    const int value = 2 << ((row * 7 + col) % 5);
    eng::GameObject* o = world.Instantiate(gm.cellBoxPrefab, &pool);
    auto* c = o->GetComponent<CellBox>();
    const float size = gm.DealSize(value);
    o->transform().SetLocalScale(size);
    // Half the size lifts the cube's centre so that it rests on its layer's floor.
    o->transform().SetLocalPosition({-7.5f + 3.0f * col, size * 0.5f + 4.0f * layer, nearZ - 3.0f * row});
    o->transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    o->SetTag(std::to_string(value));
    if (eng::Look* look = o->GetComponent<eng::Look>()) look->texture = gm.pifupath + std::to_string(value);
    c->id = value;
    c->newbone = false;
    c->canCheck = true;
    c->canover = false;
    gm.allCellBoxList.emplace_back(c);
  }
}

}  // namespace game
