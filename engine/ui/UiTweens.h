// Tweens of UI properties, on top of engine/tween: canvas-group and graphic alpha, graphic colour, image
// fill and anchored position. Each is bound to the component's object and dies with it, like every tween.
//
//     eng::ui::Fade(group, 0.0f, 0.2f).SetRealTime();
//     eng::ui::FillTo(bar, fraction, 0.3f).SetEase(eng::Ease::OutSine);
#pragma once

#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace eng {

class CanvasGroup;
class Graphic;
class RectTransform;
class UiImage;

namespace ui {

Tween Fade(CanvasGroup& group, float to, float duration);
Tween Fade(Graphic& graphic, float to, float duration);  // the colour's alpha
Tween ColorTo(Graphic& graphic, const glm::vec4& to, float duration);
Tween FillTo(UiImage& image, float to, float duration);
Tween AnchorMove(RectTransform& rect, glm::vec2 to, float duration);

}  // namespace ui
}  // namespace eng
