/*
 * Chooses between two sprite names by a stored value, and skips a missing image.
 */
#include "game/app/SwitchIcon.h"

#include "engine/runtime/World.h"
#include "engine/ui/UiImage.h"
#include "game/meta/Prefs.h"

namespace game {

void SwitchIcon::Refresh() {
  if (eng::UiImage* i = image.Get()) i->SetSprite(Prefs::GetInt(key) == 1 ? on : off);
}

}  // namespace game
