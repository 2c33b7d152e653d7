/*
 * Gives the sealed cube its value and, on a counted hit, replaces it with a bound or plain cube of
 * that value.
 */
#include "game/props/KunBnagBox.h"

#include "engine/runtime/World.h"
#include "engine/runtime/GameObject.h"
#include "game/core/GameManager.h"

#include <nlohmann/json.hpp>

#include <string>

namespace game {

void KunBnagBox::InitBox(int value) {
  size = value;
  DoBig(DealSize(value), 0.05f);
  gameObject().SetTag(std::to_string(value));
  // Only 8 ... 64 have a face; any other value keeps the template's.
  const int face = MathfDeal(value) - 3;
  // An 8 gives face 0 and a 64 gives face 3.
  if (face >= 0 && face < static_cast<int>(tex.size())) SetTexture(tex[static_cast<std::size_t>(face)]);
}

void KunBnagBox::OnGetHitted() {
  if (!BeginHit()) return;
  // Size is 0 until InitBox runs; such a box is removed without leaving a cube.
  if (GameManager* gm = Controller(); gm && size > 0) {
    if (haveKunBang && kunbangType == 1) gm->InitKunBnagCellBox(transform().localPosition(), size);
    else gm->CreatNewCube(size, transform(), false);
  }
  Remove();
}

void KunBnagBox::Report(nlohmann::json& out) const {
  BindableBox::Report(out);
  out["size"] = size;
}

}  // namespace game
