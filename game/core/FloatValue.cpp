/*
 * Puts a merge's points on screen as a short-lived label. Both SetValue overloads write the text
 * if there is one, then pass a whole number to Show, which sizes the label, triggers its animation
 * and schedules its removal.
 */
#include "game/core/FloatValue.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFormat.h"
#include "engine/ui/UiAnimator.h"
#include "game/app/Device.h"

#include <fmt/format.h>

namespace game {

// Matches exact values only, so 0, 3 or 131072 all get the 2.0 of the default case.
float FloatValue::GetSize(int value) {
  switch (value) {
    case 2: return 1.0f;
    case 4:
    case 8: return 1.1f;
    case 16:
    case 32:
    case 64: return 1.2f;
    case 128:
    case 256: return 1.3f;
    case 512: return 1.5f;
    case 1024: return 1.6f;
    case 2048:
    case 4096: return 1.7f;
    case 8192:
    case 16384:
    case 32768:
    case 65536: return 1.8f;
    default: return 2.0f;
  }
}

void FloatValue::SetValue(float value, float add) {
  if (eng::Text* t = valueText.Get()) {
    t->SetText(eng::TextFormat::Format("+{0}<size=92> +{1}</size>", eng::TextFormat::Fixed(value, 1),
                                       eng::TextFormat::Fixed(add, 1)));
  }
  // The cast drops the fraction: 64.5 is sized as 64.
  Show(static_cast<int>(value));
}

void FloatValue::SetValue(int value) {
  if (eng::Text* t = valueText.Get()) t->SetText(fmt::format("+{0}", value));
  Show(value);
}

void FloatValue::Show(int value) {
  // Must be set before DoBigSize, which multiplies by it.
  sizer = Device::instance && Device::instance->smallScreen ? 0.6f : 1.0f;
  DoBigSize(value);
  if (eng::UiAnimator* a = anim.Get()) a->SetTrigger("show");
  Invoke(kDesSelf, lifeTime, [this] { DesSelf(); });
}

void FloatValue::DoBigSize(int value) {
  eng::Text* t = valueText.Get();
  // Without a text, this component's own transform grows instead. For 64 on a small screen the
  // target scale is 1.2 * 1.2 * 0.6 = 0.864.
  eng::Transform& target = t ? t->transform() : transform();
  eng::tween::Scale(target, GetSize(value) * 1.2f * sizer, 0.4f);
}

void FloatValue::DesSelf() {
  eng::Transform* parent = transform().parent();
  world().Destroy(parent ? parent->gameObject() : gameObject());
}

}  // namespace game
