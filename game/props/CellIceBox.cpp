/*
 * Wears the ice down by one life for each counted hit and, at the last, frees a binding of kind 1.
 */
#include "game/props/CellIceBox.h"

#include "engine/runtime/World.h"
#include <nlohmann/json.hpp>

namespace game {

void CellIceBox::OnGetHitted() {
  if (!BeginHit()) return;
  lifeCount -= 1;
  Flash();
  if (lifeCount >= 2) {
    DoBig(DealSize(4), 0.05f);
  } else if (lifeCount == 1) {
    DoBig(DealSize(2), 0.05f);
  } else {
    Remove();
    // The ice is only scaled down so far, so its position can still place the loose binding.
    if (haveKunBang && kunbangType == 1) ReleaseBinding();
  }
}

void CellIceBox::Report(nlohmann::json& out) const {
  BindableBox::Report(out);
  out["lifeCount"] = lifeCount;
}

}  // namespace game
