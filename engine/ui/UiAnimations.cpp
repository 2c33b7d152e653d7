/*
 * Factories for UI animations: each captures its parameters and returns a function that, when
 * played on an object, sets up and returns a tween. Opening animations first put the object in its
 * starting look, while closing ones start from whatever look it has, so they can take over halfway
 * through an opening. Position-based animations also carry a remembered resting place, shared by
 * copies of the same returned function.
 */
#include "engine/ui/UiAnimations.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTweens.h"

#include <memory>
#include <optional>

namespace eng::ui::anim {

namespace {

CanvasGroup& GroupOf(GameObject& go) {
  if (auto* g = go.GetComponent<CanvasGroup>()) return *g;
  return go.AddComponent<CanvasGroup>();
}

// An object without children animates itself, so its fade and scale then act on the same object.
Transform& BodyOf(GameObject& go) {
  Transform* first = go.transform().GetChild(0);
  return first ? *first : go.transform();
}

// Where a sliding object rests: its anchored position the first time the animation played, so that a
// slide started in the middle of another one still ends in the right place.
struct Rest {
  // Filled on the first play and kept, so later changes to the object's layout position are not
  // picked up. There is one position per created animation, so an animation should serve a single
  // object.
  std::optional<glm::vec2> position;
  glm::vec2 Get(RectTransform& rt) {
    if (!position) position = rt.anchoredPosition();
    return *position;
  }
};

void HideAtEnd(Tween& t, GameObject& go) {
  // The tween may finish after the object is gone, so the callback holds an ObjectRef and checks
  // it instead of keeping a plain reference.
  ObjectRef ref(go);
  t.OnComplete([ref] {
    if (GameObject* o = ref.Get()) o->SetActive(false);
  });
}

}  // namespace

UiAnimation PanelOpen(float duration, float from) {
  return [duration, from](GameObject& go) {
    CanvasGroup& group = GroupOf(go);
    Transform& body = BodyOf(go);
    group.alpha = 0.0f;
    body.SetLocalScale(from);
    Sequence seq = tween::NewSequence(go.world());
    // The fade takes four fifths of the time, 0.2 of 0.25 s, so the panel is fully opaque while
    // the body is still settling from its overshoot.
    seq.Insert(0.0f, Fade(group, 1.0f, duration * 0.8f).SetEase(Ease::OutQuad))
        .Insert(0.0f, tween::Scale(body, 1.0f, duration).SetEase(Ease::OutBack))
        .SetLink(ObjectRef(go));
    return Tween(seq);
  };
}

UiAnimation PanelClose(float duration, bool hideAtEnd) {
  return [duration, hideAtEnd](GameObject& go) {
    CanvasGroup& group = GroupOf(go);
    Transform& body = BodyOf(go);
    Sequence seq = tween::NewSequence(go.world());
    seq.Insert(0.0f, Fade(group, 0.0f, duration).SetEase(Ease::InQuad))
        .Insert(0.0f, tween::Scale(body, 0.9f, duration).SetEase(Ease::InQuad))
        .SetLink(ObjectRef(go));
    Tween t(seq);
    if (hideAtEnd) HideAtEnd(t, go);
    return t;
  };
}

UiAnimation PopIn(float duration, float from) {
  return [duration, from](GameObject& go) {
    go.transform().SetLocalScale(from);
    return tween::Scale(go.transform(), 1.0f, duration).SetEase(Ease::OutBack);
  };
}

UiAnimation FadeIn(float duration) {
  return [duration](GameObject& go) {
    CanvasGroup& group = GroupOf(go);
    group.alpha = 0.0f;
    return Fade(group, 1.0f, duration).SetEase(Ease::OutQuad);
  };
}

UiAnimation FadeOut(float duration, bool hideAtEnd) {
  return [duration, hideAtEnd](GameObject& go) {
    Tween t = Fade(GroupOf(go), 0.0f, duration).SetEase(Ease::InQuad);
    if (hideAtEnd) HideAtEnd(t, go);
    return t;
  };
}

UiAnimation SlideIn(glm::vec2 fromOffset, float duration) {
  // The state sits behind a shared pointer because a UiAnimation can be copied, and the copies
  // must agree on the resting place.
  auto rest = std::make_shared<Rest>();
  return [rest, fromOffset, duration](GameObject& go) {
    RectTransform& rt = EnsureRect(go);
    // Must be read before the offset is applied; on the first play the shifted position would
    // otherwise be remembered as home.
    const glm::vec2 home = rest->Get(rt);
    rt.SetAnchoredPosition(home + fromOffset);
    return AnchorMove(rt, home, duration).SetEase(Ease::OutCubic);
  };
}

UiAnimation SlideOut(glm::vec2 toOffset, float duration, bool hideAtEnd) {
  auto rest = std::make_shared<Rest>();
  return [rest, toOffset, duration, hideAtEnd](GameObject& go) {
    RectTransform& rt = EnsureRect(go);
    const glm::vec2 home = rest->Get(rt);
    // Moves from the current position towards an offset from home, not from where the object is
    // now, so replaying it does not push the object further away.
    Tween t = AnchorMove(rt, home + toOffset, duration).SetEase(Ease::InCubic);
    if (hideAtEnd) HideAtEnd(t, go);
    return t;
  };
}

UiAnimation Bounce(float height, float duration) {
  auto rest = std::make_shared<Rest>();
  return [rest, height, duration](GameObject& go) {
    RectTransform& rt = EnsureRect(go);
    const glm::vec2 home = rest->Get(rt);
    // A hop restarted in mid-air begins again from rest. The rise takes 40% of the time and the
    // fall with its bounces 60%.
    rt.SetAnchoredPosition(home);
    Sequence seq = tween::NewSequence(go.world());
    seq.Append(AnchorMove(rt, home + glm::vec2(0.0f, height), duration * 0.4f).SetEase(Ease::OutQuad))
        .Append(AnchorMove(rt, home, duration * 0.6f).SetEase(Ease::OutBounce));
    return Tween(seq);
  };
}

UiAnimation Shake(float strength, float duration) {
  auto rest = std::make_shared<Rest>();
  return [rest, strength, duration](GameObject& go) {
    RectTransform& rt = EnsureRect(go);
    const glm::vec2 home = rest->Get(rt);
    rt.SetAnchoredPosition(home);
    constexpr int kSwings = 6;
    Sequence seq = tween::NewSequence(go.world());
    // Swings alternate sides and shrink linearly: a strength of 18 gives 18, -15, 12, -9, 6 and
    // -3. With the return home that makes seven equal legs, hence the division by kSwings + 1.
    for (int i = 0; i < kSwings; ++i) {
      const float side = (i % 2 == 0) ? 1.0f : -1.0f;
      const float amplitude = strength * (1.0f - static_cast<float>(i) / kSwings);
      seq.Append(AnchorMove(rt, home + glm::vec2(side * amplitude, 0.0f), duration / (kSwings + 1))
                     .SetEase(Ease::InOutSine));
    }
    seq.Append(AnchorMove(rt, home, duration / (kSwings + 1)).SetEase(Ease::OutSine));
    return Tween(seq);
  };
}

UiAnimation Pulse(float scale, float duration, int loops) {
  return [scale, duration, loops](GameObject& go) {
    // Starting from 1 keeps a pulse that interrupts another from taking a half-grown scale as its
    // base.
    go.transform().SetLocalScale(1.0f);
    // One pulse is two yoyo halves, out and back, so an even count ends at scale 1. A negative
    // count repeats forever, and 0 is treated as 1.
    const int halves = loops < 0 ? -1 : 2 * std::max(1, loops);
    return tween::Scale(go.transform(), scale, duration * 0.5f)
        .SetEase(Ease::InOutSine)
        .SetLoops(halves, LoopType::Yoyo);
  };
}

}  // namespace eng::ui::anim
