// An image: a sprite (a texture of the renderer's texture cache) or, without one, a plain colour
// rectangle. It can be shown whole (Simple), as a 9-patch that keeps its corners while the middle
// stretches (Sliced: panels and buttons of any size from one small picture), or partly (Filled: bars,
// cooldown rings, timers) by fill method, amount, origin and direction. An override sprite, when set, is
// shown instead of the sprite (a button's other state, an AI on/off icon).
#pragma once

#include "engine/render/ImageFill.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>

namespace eng {

class UiImage final : public Graphic {
 public:
  enum class Type : std::uint8_t { Simple, Sliced, Filled };

  TexturePtr sprite;
  TexturePtr overrideSprite;
  Type type = Type::Simple;
  // Simple and Filled: shrink the drawn picture to the sprite's aspect ratio, centred in the rectangle.
  bool preserveAspect = false;

  // Filled. The origin numbering and directions are those of eng::ImageFill (ImageFill.h).
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0 … 1

  // Sliced: the border widths of the picture in texture pixels (left, bottom, right, top), drawn at
  // borderScale canvas units per pixel and shrunk where the rectangle is smaller than the two borders.
  glm::vec4 border{0.0f};
  float borderScale = 1.0f;
  bool fillCenter = true;

  // The part of the texture that is the sprite (uvMin at its top-left), for pictures packed in a sheet.
  glm::vec2 uvMin{0.0f, 0.0f};
  glm::vec2 uvMax{1.0f, 1.0f};

  // The sprite shown now: the override when set.
  Texture* activeSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }
  // Looks the sprite up by path in the UI system's texture cache; false (sprite cleared) when none.
  bool SetSprite(std::string_view path);
  // The path last given to SetSprite ("" for none), found or not: what the image is meant to show, also in
  // a headless world that makes no pictures.
  const std::string& spritePath() const { return spritePath_; }
  // Sets the size to the sprite's pixel size.
  void SetNativeSize();

  void Populate(UiDrawList& list, UiSystem& ui, float alpha) override;

 private:
  void PopulateSliced(UiDrawList& list, Texture* texture, const glm::vec4& colour);
  float fillAmount_ = 1.0f;
  std::string spritePath_;
};

}  // namespace eng
