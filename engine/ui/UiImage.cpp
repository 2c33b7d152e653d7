/*
 * Turns an image's settings into draw items. Populate picks the way: a sliced image with a texture
 * becomes up to nine quads, a filled one a single fill item, and the rest one quad. The sprite
 * shown, with the override first, decides the aspect ratio, the native size and the slices.
 */
#include "engine/ui/UiImage.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace eng {

void UiImage::SetFillAmount(float amount) {
  // NaN is caught first because clamp would let it through, and it would then pass the test for an
  // empty fill in Populate.
  fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

bool UiImage::SetSprite(std::string_view path) {
  spritePath_ = path;
  sprite = UiSystem::Of(world()).LoadSprite(path);
  return sprite != nullptr;
}

void UiImage::SetNativeSize() {
  Texture* t = activeSprite();
  if (!t || t->Width() <= 0) return;
  const glm::vec2 pixels(static_cast<float>(t->Width()), static_cast<float>(t->Height()));
  RectTransform& rt = rectTransform();
  rt.anchorMax = rt.anchorMin;  // a fixed size, not stretched by the anchors
  // Only the part of the texture in use counts: a 256×128 texture with u from 0 to 0.5 gives
  // 128×128.
  rt.sizeDelta = pixels * glm::abs(uvMax - uvMin);
}

void UiImage::Populate(UiDrawList& list, UiSystem& /*ui*/, float alpha) {
  const glm::vec4 colour = FinalColour(alpha);
  if (colour.a <= 0.0f) return;
  Texture* texture = activeSprite();
  UiRect r = rectTransform().rect();
  const ObjectId id = gameObject().id();
  // Sliced images leave here, so preserveAspect does not affect them. Without a texture there is
  // nothing to slice and the plain quad below is drawn.
  if (type == Type::Sliced && texture) {
    PopulateSliced(list, texture, colour);
    return;
  }
  if (preserveAspect && texture && texture->Width() > 0 && texture->Height() > 0) {
    const glm::vec2 uvSpan = glm::abs(uvMax - uvMin);
    const float aspect = static_cast<float>(texture->Width()) * uvSpan.x /
                         std::max(1e-6f, static_cast<float>(texture->Height()) * uvSpan.y);
    const glm::vec2 size = r.Size();
    glm::vec2 drawn = size;
    // The side that is too long shrinks: a square picture in a 200×100 rectangle has 2 > 1, so the
    // width becomes 100.
    if (size.x / std::max(size.y, 1e-6f) > aspect) drawn.x = size.y * aspect; else drawn.y = size.x / aspect;
    const glm::vec2 c = r.Center();
    r = UiRect{c - drawn * 0.5f, c + drawn * 0.5f};
  }
  if (type == Type::Filled) {
    if (fillAmount_ <= 0.0f) return;
    ImageFill fill;
    fill.method = fillMethod;
    fill.amount = fillAmount_;
    fill.origin = fillOrigin;
    fill.clockwise = fillClockwise;
    list.AddFilled(r, texture, colour, fill, uvMin, uvMax, id);
    return;
  }
  list.AddQuad(r, texture, colour, uvMin, uvMax, id);
}

void UiImage::PopulateSliced(UiDrawList& list, Texture* texture, const glm::vec4& colour) {
  const UiRect r = rectTransform().rect();
  const glm::vec2 size = r.Size();
  const float tw = static_cast<float>(std::max(1, texture->Width()));
  const float th = static_cast<float>(std::max(1, texture->Height()));
  // Borders in canvas units, shrunk in proportion where the rectangle is too small for both.
  float l = border.x * borderScale, b = border.y * borderScale, rt = border.z * borderScale,
        t = border.w * borderScale;
  // Borders of 30 and 10 in a width of 20 give k = 0.5, so 15 and 5; the middle column is then
  // empty and is skipped below.
  if (l + rt > size.x && l + rt > 0.0f) {
    const float k = size.x / (l + rt);
    l *= k;
    rt *= k;
  }
  if (b + t > size.y && b + t > 0.0f) {
    const float k = size.y / (b + t);
    b *= k;
    t *= k;
  }
  const float xs[4] = {r.min.x, r.min.x + l, r.max.x - rt, r.max.x};
  const float ys[4] = {r.min.y, r.min.y + b, r.max.y - t, r.max.y};
  // Texture coordinates: u left to right; v top (uvMin.y) to bottom, so the bottom row of slices takes the
  // last rows of the picture.
  const glm::vec2 span = uvMax - uvMin;
  // Taken from the unshrunk border, so borderScale and the shrinking change the size of a corner
  // on screen but not the part of the picture it shows.
  const float us[4] = {uvMin.x, uvMin.x + border.x / tw * span.x, uvMax.x - border.z / tw * span.x, uvMax.x};
  const float vs[4] = {uvMax.y, uvMax.y - border.y / th * span.y, uvMin.y + border.w / th * span.y, uvMin.y};
  const ObjectId id = gameObject().id();
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !fillCenter) continue;
      const UiRect cell{{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}};
      if (cell.max.x - cell.min.x <= 0.0f || cell.max.y - cell.min.y <= 0.0f) continue;
      // ys runs upwards and vs starts at the picture's bottom, so the top of a cell is vs[row +
      // 1], which goes first as the top-left coordinate.
      list.AddQuad(cell, texture, colour, {us[col], vs[row + 1]}, {us[col + 1], vs[row]}, id);
    }
  }
}

}  // namespace eng
