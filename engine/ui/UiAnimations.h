// Ready-made UI animations for UiAnimator tables. Each returns a UiAnimation that, when played, sets the
// object's starting look at once (so the first drawn frame already shows it) and tweens to the end look.
//
//   PanelOpen   the dialog opening of a phone game: the object's canvas group (its dim backdrop) fades
//               in while its body (first child, else the object) pops from 0.8 to 1 with an out-back ease
//   PanelClose  the reverse, quicker; optionally hides the object at the end
//   PopIn       scale from `from` to 1, out-back
//   FadeIn / FadeOut   the canvas group's alpha (one is added when missing)
//   SlideIn / SlideOut from / to an offset of the anchored position where the object rests
//   Bounce      a hop up and down (an icon's "jump")
//   Shake       a sideways shake dying out (a refused action)
//   Pulse       grow and shrink back (a button's "show"); loops > 1 repeats, -1 forever
#pragma once

#include "engine/ui/UiAnimator.h"

#include <glm/vec2.hpp>

namespace eng::ui::anim {

UiAnimation PanelOpen(float duration = 0.25f, float from = 0.8f);
UiAnimation PanelClose(float duration = 0.15f, bool hideAtEnd = false);
UiAnimation PopIn(float duration = 0.25f, float from = 0.8f);
UiAnimation FadeIn(float duration = 0.2f);
UiAnimation FadeOut(float duration = 0.2f, bool hideAtEnd = false);
UiAnimation SlideIn(glm::vec2 fromOffset, float duration = 0.3f);
UiAnimation SlideOut(glm::vec2 toOffset, float duration = 0.25f, bool hideAtEnd = false);
UiAnimation Bounce(float height = 40.0f, float duration = 0.4f);
UiAnimation Shake(float strength = 18.0f, float duration = 0.4f);
UiAnimation Pulse(float scale = 1.12f, float duration = 0.3f, int loops = 1);

}  // namespace eng::ui::anim
