// The UI of a world: lays the canvases out, routes the pointer to buttons, and draws over the 3D scene.
//
// Layout: every canvas is scaled to the screen's width and centred (Canvas.h); each rect transform's
// rectangle and local-to-screen map follow from its parent's, walking the tree in sibling order, which is
// also the draw order (later siblings on top). A walk of a few hundred objects costs microseconds, so it
// simply runs whenever results are needed: before drawing, before a hit test.
//
// Pointer: the top-most graphic under a point that catches presses (raycastTarget, with every canvas group
// above blocking raycasts) is what a press hits. engine/input asks this system on every press, which makes
// the hit element (or the button it belongs to) the selected element; a press on nothing clears it. A
// press on an interactable button and a release on the same button clicks it. The mouse's left button and
// touches both work; one pointer at a time.
//
// Drawing: with a renderer attached the UI draws as the renderer's overlay after every camera, through its
// sprite batch, in the renderer's glyph atlas and texture cache. Headless worlds lay out and route the
// pointer exactly the same; texts find the font themselves if they are ever laid out there.
#pragma once

#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/WorldSystem.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/UiDrawList.h"

#include <glm/vec2.hpp>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

class Button;
class Canvas;
class GameObject;
class RectTransform;
class Renderer;
class SpriteBatch;
class Text;
class Transform;
class UiSpriteDrawer;
class World;

class UiSystem final : public WorldSystem {
 public:
  explicit UiSystem(World& world);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The world's UI, added on first use (after the input system, whose hooks it installs).
  static UiSystem& Of(World& world);

  // Draws through `renderer` (its overlay, glyph atlas and texture cache) until detached or destroyed.
  // The renderer must outlive the world or be detached first.
  void AttachRenderer(Renderer& renderer);
  void DetachRenderer();

  // The glyph atlas texts lay out in: the renderer's, or one opened from `fontSettings` on first use.
  // Null (logged once) when the font cannot be opened.
  GlyphAtlas* Atlas();
  FontSettings fontSettings;
  // Where sprites are looked up by path: the renderer's cache, else the process's shared registry, where
  // content registers its generators with or without a renderer (so headless UIs resolve the same paths).
  TextureCache& Textures() { return textures_ ? *textures_ : TextureCache::Shared(); }
  TexturePtr LoadSprite(std::string_view path);

  // Screen rectangles for the current screen size (eng::Screen).
  void Layout();
  // Every laid-out UI object in draw order, as of the last layout.
  const std::vector<RectTransform*>& drawOrder() const { return order_; }

  // The object of the top-most graphic under `screenPos` that catches presses, or null.
  GameObject* Raycast(glm::vec2 screenPos);
  // What a press there selects: the button the hit graphic belongs to, else the graphic's object.
  ObjectRef HitTest(glm::vec2 screenPos);
  // Screen centre of the top-most active UI object named `name` (scripted clicks).
  std::optional<glm::vec2> LocateObject(std::string_view name);
  // Active texts with something visible, in draw order (reports list them by object name).
  std::vector<Text*> VisibleTexts();

  // Pointer routing; OnInput feeds these from engine/input, tests and tools may call them directly.
  void PointerDown(glm::vec2 screenPos);
  void PointerMove(glm::vec2 screenPos);
  void PointerUp(glm::vec2 screenPos);
  void PointerCancel();
  Button* pressedButton() const;

  // What the UI would draw now (also what the renderer overlay draws).
  void BuildDrawList(UiDrawList& out);

  // Canvases and buttons register themselves.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  void AddButton(Button& button);
  void RemoveButton(Button& button);

  void OnInput(World& world) override;
  void OnLateFrame(World& world) override;
  void OnObjectDestroyed(World& world, GameObject& object) override;

 private:
  struct Inherited {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  void LayoutCanvas(Canvas& canvas, glm::vec2 screen);
  void LayoutChildren(Transform& parent, const RectTransform& parentRect, const Inherited& inherited);
  void Place(RectTransform& rt, const UiRect& parentRect, const Affine2D& parentToScreen);
  static Inherited Apply(const RectTransform& rt, Inherited inherited);
  Button* ButtonAt(glm::vec2 screenPos);
  void DrawOverlay(SpriteBatch& batch, glm::ivec2 screenSize);

  World& world_;
  std::vector<Canvas*> canvases_;  // kept in draw order
  std::uint64_t nextCanvasSerial_ = 1;
  std::vector<RectTransform*> order_;
  std::vector<Button*> buttons_;  // looks ease once a frame
  Renderer* renderer_ = nullptr;
  int overlayId_ = 0;
  GlyphAtlas* atlas_ = nullptr;
  std::unique_ptr<GlyphAtlas> ownAtlas_;
  bool atlasFailed_ = false;
  TextureCache* textures_ = nullptr;
  UiDrawList drawList_;
  std::unique_ptr<UiSpriteDrawer> drawer_;  // engine/ui/internal
  Ref<Button> pressed_;
  int pointerId_ = kNoPointer;  // who holds the press: kMousePointer or a finger id
  static constexpr int kNoPointer = -1000;
  static constexpr int kMousePointer = -1001;
};

}  // namespace eng
