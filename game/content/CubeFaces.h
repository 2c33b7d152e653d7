// The faces of the numbered cubes: one colour per value (2 ... 65536) and one look per skin, with the
// number in bold, outlined digits fitted to the face so even 65536 reads on the smallest cube.
//
// Skins are the shop's table: a texture path prefix (the cube spawner appends the value text, the shop
// preview appends "2") and a display name. The painters for the shared "rounded glossy cube" look and
// for a label are public so obstacle faces and icons reuse them.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "game/content/Canvas.h"
#include "game/content/TextRenderer.h"

namespace game {

struct SkinInfo {
  std::string prefix;  // e.g. "Skin/Classic/"; a face is prefix + value text
  std::string name;    // shown in the shop
};

class CubeFaces {
 public:
  static constexpr int kValueCount = 16;  // 2 ... 65536

  static const std::vector<SkinInfo>& Skins();
  // Index 0 ... 15 of a cube value, or -1 when `value` is not a power of two in 2 ... 65536.
  static int ValueIndex(int value);
  // The classic colour of a cube value (index 0 ... 15).
  static Rgba ValueColor(int index);

  CubeFaces(const TextRenderer& text, int size) : text_(text), size_(size) {}

  // The face of `value` in skin `skin` (0-based); an empty image for a value or skin out of range.
  eng::Image Face(int skin, int value) const;

  // Shared painters, in the canvas's own pixel size.
  // The rounded, glossy candy cube face in `color` (fills the whole canvas: the corners are the cube's
  // darker bevel).
  static void PaintGlossyBase(Canvas& c, const Rgba& color);
  // A bold label with outline and soft drop shadow, fitted into the box centred at (cx, cy).
  void PaintLabel(Canvas& c, const std::string& label, float cx, float cy, float maxW, float maxH, const Rgba& fill,
                  const Rgba& outline, float shadowOpacity = 0.45f) const;

  const TextRenderer& text() const { return text_; }
  int size() const { return size_; }

 private:
  void PaintClassic(Canvas& c, int index, const std::string& label) const;
  void PaintPastel(Canvas& c, int index, const std::string& label) const;
  void PaintNeon(Canvas& c, int index, const std::string& label) const;
  void PaintWood(Canvas& c, int index, const std::string& label) const;
  void PaintMetal(Canvas& c, int index, const std::string& label) const;
  void PaintGem(Canvas& c, int index, const std::string& label) const;

  // Value-independent noise fields (wood grain, brushed streaks), computed once per size: noise is the
  // expensive part of those skins and is the same on every face.
  struct Fields {
    std::vector<float> grainFrame, grainInlay, streaks;
  };
  const Fields& NoiseFields() const;

  const TextRenderer& text_;
  int size_;
  mutable std::once_flag fieldsOnce_;
  mutable Fields fields_;
};

}  // namespace game
