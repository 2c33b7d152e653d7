#include "game/app/FPSDisplay.h"

#include "engine/runtime/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

void FPSDisplay::Sample(float unscaledDt) {
  if (!(unscaledDt > 0.0f)) return;  // a frame that took no time (or a bad clock) measures nothing
  s_ += (unscaledDt - s_) * 0.1f;
  measured_ = true;
  labelTimer_ += unscaledDt;
  if (labelTimer_ >= 0.3f) {
    labelTimer_ = 0.0f;
    if (eng::Text* t = label.Get()) {
      const float shown = std::min(fps(), 60.0f);
      t->SetText(eng::TextFormat::Format("{0} FPS", eng::TextFormat::Fixed(shown, 0)));
    }
  }
}

void FPSDisplay::Update() { Sample(time().unscaledDeltaTime); }

}  // namespace game
