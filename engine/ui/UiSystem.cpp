/*
 * Lays out the canvases, routes the pointer to buttons and produces the frame's draw list. Layout
 * walks the canvases in sorting order and writes each object's rectangle, screen map and inherited
 * group state, collecting the objects in order_. Drawing goes through that list forwards, hit
 * tests go through it backwards, and both run Layout first. One pointer, mouse or finger, holds
 * the press at a time. With a renderer attached, the overlay callback builds the list and draws
 * it.
 */
#include "engine/ui/UiSystem.h"

#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/internal/UiSpriteDrawer.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace eng {

UiSystem::UiSystem(World& world) : world_(world), drawer_(std::make_unique<UiSpriteDrawer>()) {}

// The input system's hooks point here; both die with the world, the input system (added first) first.
UiSystem::~UiSystem() { DetachRenderer(); }

UiSystem& UiSystem::Of(World& world) {
  if (auto* s = world.GetSystem<UiSystem>()) return *s;
  // Input first: it reads the frame's events before the UI routes them.
  InputSystem& input = InputSystem::Of(world);
  UiSystem& ui = world.AddSystem<UiSystem>(world);
  // The lambdas refer to the system object itself, not to the local name, so they outlive this
  // call but not the system.
  input.SetUiHitTester([&ui](glm::vec2 p) { return ui.HitTest(p); });
  input.SetUiObjectLocator([&ui](std::string_view name) { return ui.LocateObject(name); });
  return ui;
}

void UiSystem::AttachRenderer(Renderer& renderer) {
  // Removes the overlay from the previous renderer first, otherwise that one would go on calling
  // into this system.
  DetachRenderer();
  renderer_ = &renderer;
  atlas_ = &renderer.Glyphs();
  textures_ = &renderer.Textures();
  overlayId_ = renderer.AddOverlay([this](SpriteBatch& batch, glm::ivec2 size) { DrawOverlay(batch, size); });
}

void UiSystem::DetachRenderer() {
  // An overlay id of 0 means none is registered, which makes a second detach harmless.
  if (renderer_ && overlayId_ != 0) renderer_->RemoveOverlay(overlayId_);
  renderer_ = nullptr;
  overlayId_ = 0;
  atlas_ = nullptr;
  textures_ = nullptr;
}

GlyphAtlas* UiSystem::Atlas() {
  // The renderer's atlas wins while one is attached. Otherwise an own atlas is opened on first
  // need, so texts can be measured without a renderer; a failure is remembered, so the error is
  // logged once and later calls return null.
  if (atlas_) return atlas_;
  if (!ownAtlas_ && !atlasFailed_) {
    std::string error;
    ownAtlas_ = GlyphAtlas::Open(fontSettings, &error);
    if (!ownAtlas_) {
      atlasFailed_ = true;
      spdlog::error("ui: texts cannot be laid out: {}", error);
    }
  }
  return ownAtlas_.get();
}

TexturePtr UiSystem::LoadSprite(std::string_view path) {
  TexturePtr t = Textures().Get(std::string(path));
  // A headless world draws nothing and usually has no pictures made: that is no fault there.
  if (!t && world_.headless()) spdlog::debug("ui: no picture at '{}'", path);
  else if (!t) spdlog::warn("ui: no picture at '{}'", path);
  return t;
}

void UiSystem::AddCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
  // The serial breaks ties between equal sorting orders, since std::sort does not keep the order
  // of equals. A canvas removed and added again gets a new serial and so draws over its equals.
  canvas.serial_ = nextCanvasSerial_++;
  canvases_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
  // The order may still hold objects of this canvas; queries and drawing rebuild it before they
  // use it.
  order_.clear();
}

void UiSystem::AddButton(Button& button) { buttons_.push_back(&button); }

void UiSystem::RemoveButton(Button& button) { std::erase(buttons_, &button); }

// ---- layout ----

void UiSystem::Layout() {
  for (RectTransform* rt : order_) rt->drawIndex_ = -1;
  order_.clear();
  const glm::vec2 screen(Screen::Size());
  // Sorting orders may change at any time; sorting in place allocates nothing and is nearly free on a list
  // that is already in order.
  std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->serial_ < b->serial_;
  });
  for (Canvas* canvas : canvases_) {
    if (!canvas->isActiveAndEnabled()) continue;
    // A canvas inside another canvas is laid out as part of that one.
    const Transform* up = canvas->transform().parent();
    bool nested = false;
    // Asks only whether a Canvas component sits on some ancestor, not whether it is enabled, so a
    // canvas under a disabled one is not laid out by itself.
    for (; up && !nested; up = up->parent()) nested = up->gameObject().GetComponent<Canvas>() != nullptr;
    if (!nested) LayoutCanvas(*canvas, screen);
  }
}

void UiSystem::LayoutCanvas(Canvas& canvas, glm::vec2 screen) {
  auto* rt = canvas.gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  // Only the width sets the scale: a reference width of 1080 on a 540×960 screen gives 0.5, and
  // the canvas measures 1080×1920 units. A reference width of 0 or less means one unit per pixel.
  const float factor = canvas.referenceResolution.x > 0.0f ? screen.x / canvas.referenceResolution.x : 1.0f;
  canvas.scaleFactor_ = factor;
  Transform& t = canvas.transform();
  const glm::vec3 centre(screen * 0.5f, 0.0f);
  // Under a parent the world position has to be the screen's centre; at the root the local
  // position is the same thing. Comparing first avoids writing to a transform that is already in
  // place.
  if (t.parent()) {
    if (t.position() != centre) t.SetPosition(centre);
  } else if (t.localPosition() != centre) {
    t.SetLocalPosition(centre);
  }
  if (t.localScale() != glm::vec3(factor)) t.SetLocalScale(factor);
  const glm::vec2 size = screen / factor;
  rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.5f);
  rt->sizeDelta = size;
  rt->rect_ = UiRect{-size * 0.5f, size * 0.5f};
  // The rectangle is centred on zero, so with factor 0.5 the corner (-540, -960) lands at (-270,
  // -480) + (270, 480), the screen's corner.
  rt->toScreen_ = Affine2D{{factor, 0.0f}, {0.0f, factor}, glm::vec2(centre)};
  rt->screenRect_ = UiRect{{0.0f, 0.0f}, screen};
  rt->anchorRef_ = glm::vec2(centre);
  rt->anchoredPosition_ = glm::vec2(0.0f);
  rt->expectedLocal_ = glm::vec2(t.localPosition());
  rt->laidOut_ = true;
  rt->canvas_ = &canvas;
  const Inherited inherited = Apply(*rt, Inherited{});
  rt->alpha_ = inherited.alpha;
  rt->interactable_ = inherited.interactable;
  rt->blocksRaycasts_ = inherited.blocksRaycasts;
  rt->drawIndex_ = static_cast<int>(order_.size());
  order_.push_back(rt);
  LayoutChildren(t, *rt, inherited);
}

// Alpha multiplies down the tree (0.5 inside 0.5 gives 0.25), and a flag holds only if each group
// above agrees. A group that ignores its parents starts over with its own values; a missing or
// disabled group passes the inherited state on unchanged.
UiSystem::Inherited UiSystem::Apply(const RectTransform& rt, Inherited in) {
  const CanvasGroup* g = rt.group_;
  if (!g || !g->enabled() || g->destroyed()) return in;
  if (g->ignoreParentGroups) return Inherited{g->alpha, g->interactable, g->blocksRaycasts};
  return Inherited{in.alpha * g->alpha, in.interactable && g->interactable, in.blocksRaycasts && g->blocksRaycasts};
}

// Appends a parent before its children and earlier siblings before later ones, which is the draw
// order: children and later siblings end up on top.
void UiSystem::LayoutChildren(Transform& parent, const RectTransform& parentRect, const Inherited& inherited) {
  for (Transform* child : parent.children()) {
    GameObject& go = child->gameObject();
    // The object's own flag is enough, as the walk does not go below an inactive object.
    if (!go.activeSelf() || go.destroyed()) continue;
    auto* rt = go.GetComponent<RectTransform>();
    if (!rt) continue;  // not a UI object: neither it nor anything under it is drawn
    Place(*rt, parentRect.rect_, parentRect.toScreen_);
    // Copied from the parent, so objects under a nested canvas point to the outermost one.
    rt->canvas_ = parentRect.canvas_;
    const Inherited mine = Apply(*rt, inherited);
    rt->alpha_ = mine.alpha;
    rt->interactable_ = mine.interactable;
    rt->blocksRaycasts_ = mine.blocksRaycasts;
    rt->drawIndex_ = static_cast<int>(order_.size());
    order_.push_back(rt);
    LayoutChildren(*child, *rt, mine);
  }
}

void UiSystem::Place(RectTransform& rt, const UiRect& pr, const Affine2D& parentToScreen) {
  const glm::vec2 ps = pr.Size();
  const glm::vec2 boxMin = pr.min + rt.anchorMin * ps;
  const glm::vec2 boxMax = pr.min + rt.anchorMax * ps;
  // sizeDelta adds to the span between the anchors: in a parent 1000 wide, anchors 0 and 1 with
  // -40 give 960. With equal anchors the span is zero and sizeDelta is the size itself.
  const glm::vec2 size = boxMax - boxMin + rt.sizeDelta;
  const glm::vec2 anchorRef = boxMin + (boxMax - boxMin) * rt.pivot;
  Transform& t = rt.transform();
  // A move made through the Transform (code, tweens) since our last write becomes the anchored position.
  if (rt.MovedThroughTransform()) rt.anchoredPosition_ = glm::vec2(t.localPosition()) - anchorRef;
  const glm::vec2 local = anchorRef + rt.anchoredPosition_;
  // Only x and y belong to the layout; z keeps the value it was given.
  if (glm::vec2(t.localPosition()) != local) t.SetLocalPosition(glm::vec3(local, t.localPosition().z));
  rt.expectedLocal_ = local;
  rt.laidOut_ = true;
  rt.anchorRef_ = anchorRef;
  // The pivot is the local origin: a 200×100 object with pivot (0, 0.5) reaches from (0, -50) to
  // (200, 50).
  rt.rect_ = UiRect{-rt.pivot * size, (glm::vec2(1.0f) - rt.pivot) * size};

  const glm::quat q = t.localRotation();
  const glm::vec3 s = t.localScale() * rt.visualScale;
  // The axes are turned in 3D and then lose their z, so a turn of 60° about the vertical axis
  // shows the object at half its width.
  const glm::vec3 ex = q * glm::vec3(s.x, 0.0f, 0.0f);
  const glm::vec3 ey = q * glm::vec3(0.0f, s.y, 0.0f);
  rt.toScreen_ = parentToScreen * Affine2D{glm::vec2(ex), glm::vec2(ey), local};
  const glm::vec2 corners[4] = {rt.toScreen_.Apply(rt.rect_.min), rt.toScreen_.Apply({rt.rect_.max.x, rt.rect_.min.y}),
                                rt.toScreen_.Apply(rt.rect_.max), rt.toScreen_.Apply({rt.rect_.min.x, rt.rect_.max.y})};
  // The box around the four turned corners, so for a rotated object it is larger than the object's
  // outline.
  UiRect box{corners[0], corners[0]};
  for (const glm::vec2& c : corners) {
    box.min = glm::min(box.min, c);
    box.max = glm::max(box.max, c);
  }
  rt.screenRect_ = box;
}

// ---- queries ----

GameObject* UiSystem::Raycast(glm::vec2 p) {
  // A fresh layout makes the hit agree with moves and activations made since the last frame.
  Layout();
  // Backwards through the draw order, so the topmost graphic answers first.
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    RectTransform* rt = *it;
    const Graphic* g = rt->graphic_;
    // Alpha is not tested, so a fully faded graphic still catches presses unless a group stops
    // blocking raycasts.
    if (!g || !g->raycastTarget || !g->isActiveAndEnabled() || !rt->blocksRaycasts_) continue;
    if (rt->ContainsScreenPoint(p)) return &rt->gameObject();
  }
  return nullptr;
}

namespace {

// The button a hit graphic belongs to: on its object or the nearest one above it.
Button* OwningButton(GameObject* hit) {
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    auto* rt = t->gameObject().GetComponent<RectTransform>();
    if (!rt) break;
    // A disabled button does not end the search; the climb goes on to one further up.
    if (Button* b = rt->button(); b && b->isActiveAndEnabled()) return b;
  }
  return nullptr;
}

}  // namespace

ObjectRef UiSystem::HitTest(glm::vec2 p) {
  GameObject* hit = Raycast(p);
  // A hit on a label or icon inside a button reports the button's object; other hits report the
  // graphic's own object.
  if (Button* b = OwningButton(hit)) return ObjectRef(&b->gameObject());
  return ObjectRef(hit);
}

Button* UiSystem::ButtonAt(glm::vec2 p) { return OwningButton(Raycast(p)); }

std::optional<glm::vec2> UiSystem::LocateObject(std::string_view name) {
  Layout();
  // When several objects share the name, the one drawn last is found. It needs no graphic, only a
  // place in the layout.
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    if ((*it)->gameObject().name() == name) return (*it)->ScreenCenter();
  }
  return std::nullopt;
}

std::vector<Text*> UiSystem::VisibleTexts() {
  Layout();
  std::vector<Text*> out;
  for (RectTransform* rt : order_) {
    // The cast gives null for objects without a graphic or with one of another kind. Text hidden
    // behind a panel or off the screen still counts as visible here.
    auto* text = dynamic_cast<Text*>(rt->graphic_);
    if (text && text->isActiveAndEnabled() && !text->text.empty() && rt->alpha_ * text->color.a > 0.0f) {
      out.push_back(text);
    }
  }
  return out;
}

// ---- pointer ----

void UiSystem::PointerDown(glm::vec2 p) {
  // A press still held is dropped without a click before the new one starts.
  if (Button* old = pressed_.Get()) old->pressed_ = false;
  pressed_.Reset();
  Button* b = ButtonAt(p);
  // A button that is not interactable still takes the hit, so nothing behind it is pressed.
  if (b && b->IsInteractable()) {
    b->pressed_ = true;
    pressed_ = Ref<Button>(b);
  }
}

void UiSystem::PointerMove(glm::vec2 p) {
  // Leaving the button only lifts its pressed look; pressed_ is kept, so sliding back presses it
  // again.
  if (Button* b = pressed_.Get()) b->pressed_ = ButtonAt(p) == b;
}

void UiSystem::PointerUp(glm::vec2 p) {
  Button* b = pressed_.Get();
  // Cleared before Click runs, so a listener already finds no button held.
  pressed_.Reset();
  if (!b) return;
  b->pressed_ = false;
  // The click counts only if the release is over the button that took the press.
  if (ButtonAt(p) == b) b->Click();
}

void UiSystem::PointerCancel() {
  if (Button* b = pressed_.Get()) b->pressed_ = false;
  pressed_.Reset();
}

Button* UiSystem::pressedButton() const { return pressed_.Get(); }

void UiSystem::OnInput(World& world) {
  const Input& in = Input::Of(world);
  // The mouse's left button.
  if (in.GetMouseButtonDown(0) && pointerId_ == kNoPointer) {
    pointerId_ = kMousePointer;
    PointerDown(in.mousePosition());
  } else if (pointerId_ == kMousePointer) {
    if (in.GetMouseButtonUp(0)) {
      pointerId_ = kNoPointer;
      PointerUp(in.mousePosition());
    } else if (in.mouseDelta() != glm::vec2(0.0f)) {
      PointerMove(in.mousePosition());
    }
  }
  // Touches (the mouse's mirror touch is the mouse, handled above).
  for (const Touch& t : in.touches()) {
    if (t.fingerId == Input::kMouseFingerId) continue;
    if (t.phase == TouchPhase::Began && pointerId_ == kNoPointer) {
      pointerId_ = t.fingerId;
      PointerDown(t.position);
    } else if (t.fingerId == pointerId_) {
      if (t.phase == TouchPhase::Ended) {
        pointerId_ = kNoPointer;
        PointerUp(t.position);
      } else if (t.phase == TouchPhase::Canceled) {
        pointerId_ = kNoPointer;
        // A cancelled touch releases the button without a click, unlike an ended one.
        PointerCancel();
      } else if (t.phase == TouchPhase::Moved) {
        PointerMove(t.position);
      }
    }
  }
  // The finger that held the press vanished without an end (the input system was reset).
  if (pointerId_ >= 0 && !in.FindTouch(pointerId_)) {
    pointerId_ = kNoPointer;
    PointerCancel();
  }
}

void UiSystem::OnLateFrame(World& world) {
  // Unscaled time keeps the buttons' looks changing while the game is paused.
  const float dt = world.clock().unscaledDeltaTime;
  for (Button* b : buttons_) {
    if (b->isActiveAndEnabled()) b->UpdateLook(dt);
  }
}

void UiSystem::OnObjectDestroyed(World&, GameObject&) {
  // Pointers into destroyed objects must not survive until the next layout.
  order_.clear();
}

// ---- drawing ----

void UiSystem::BuildDrawList(UiDrawList& out) {
  Layout();
  out.Clear();
  for (RectTransform* rt : order_) {
    Graphic* g = rt->graphic_;
    if (!g || !g->isActiveAndEnabled() || rt->alpha_ <= 0.0f) continue;
    // Set anew for each object, since a Populate may replace the space, as UiBox does for each of
    // its faces.
    out.SetSpace(rt->toScreen_);
    g->Populate(out, *this, rt->alpha_);
  }
}

void UiSystem::DrawOverlay(SpriteBatch& batch, glm::ivec2 screenSize) {
  BuildDrawList(drawList_);  // the renderer has set eng::Screen to this picture's size
  // Without an atlas nothing is drawn, not even plain quads, because the drawer needs one for the
  // whole list.
  if (GlyphAtlas* atlas = Atlas()) drawer_->Draw(drawList_, batch, *atlas, screenSize);
}

}  // namespace eng
