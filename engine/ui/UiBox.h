// A box seen in 3D, drawn as the UI's own quads: the faces of a cube turned by the rotation of `pose` (an
// object the game turns, a plain child that is no UI element), each facing face drawn as a parallelogram
// with the picture `sprite` and a shade of the light falling on it. The view is orthographic, looking into
// the screen, so the faces in view never overlap and need no sorting. Being a graphic like an image, the
// box sits in the UI's draw order, under the panels above it and over the ones below, and moves and fades
// with its panel; the renderer draws it as it draws any image, and headless tests read its draw items.
//
//     auto& box = previewObject.AddComponent<eng::UiBox>();
//     box.SetSprite("Skin/Classic/2");
//     box.pose = modelChild.ref();            // RotateModel turns modelChild; the box follows
//
// The cube's edge is `edge` times the smaller side of the rectangle, so a cube turned any way stays inside
// it (its widest outline is √3 edges).
#pragma once

#include "engine/render/Texture.h"
#include "engine/runtime/Handle.h"
#include "engine/ui/Graphic.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <string_view>

namespace eng {

class UiBox final : public Graphic {
 public:
  TexturePtr sprite;
  ObjectRef pose;               // the object whose local rotation is the box's; none: seen straight on
  float edge = 0.55f;           // of the rectangle's smaller side
  glm::vec3 light{-0.35f, 0.55f, 0.76f};  // towards the light, in screen space (x right, y up, z out)
  float ambient = 0.62f, diffuse = 0.42f;

  UiBox() { raycastTarget = false; }

  bool SetSprite(std::string_view path);
  const std::string& spritePath() const { return spritePath_; }
  // The rotation drawn now.
  glm::quat Rotation() const;
  // How many faces face the viewer at `rotation` (1 seen straight on, up to 3).
  static int FacesInView(const glm::quat& rotation);

  void Populate(UiDrawList& list, UiSystem& ui, float alpha) override;

 private:
  std::string spritePath_;
};

}  // namespace eng
