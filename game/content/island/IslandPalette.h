// The colours of an island: one palette per scene, laid out as a small picture of flat colour slots, and a
// grey twin of it for the unbuilt look. Island meshes carry, per piece, the texture coordinate of their
// paint's slot, so a whole island draws from one texture, and a part turns grey by swapping the coloured
// palette for the grey one on the same mesh.
//
// Paints are roles (grass, wall, roof, ...); each theme fills them with its own colours, so the shared
// builders (a house, a tree, a fence) dress in the theme they stand in.
#pragma once

#include <glm/vec2.hpp>

#include <string>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "game/content/Color.h"

namespace game {

namespace paint {
enum Paint : int {
  Grass, GrassDark, Sand, Foam, Rock, RockDark, Water, WaterDeep, Path, Shadow,
  Trunk, Leaf, LeafLight, LeafDark, Wall, WallAlt, Roof, RoofAlt, Trim, Window,
  Door, Fence, Metal, White, Flower1, Flower2, Flower3, Accent1, Accent2, Accent3,
  Accent4, Accent5,
  Count,
};
}  // namespace paint

class IslandPalette {
 public:
  static constexpr int kColumns = 8;  // slots per row
  static constexpr int kSlot = 16;    // pixels per slot side
  static constexpr int kRows = (paint::Count + kColumns - 1) / kColumns;

  // The palette of scene `scene` (1 ... Islands::Count()); scene 1's for any other number.
  static IslandPalette Of(int scene);

  const Rgba& operator[](int slot) const { return colours_[slot]; }
  Rgba Grey(int slot) const;

  // The texture coordinate of a slot's middle.
  static glm::vec2 Uv(int slot);
  // The palette as a picture, in colour or in its grey twin.
  eng::Image Picture(bool grey) const;

  // Texture paths: "Island/<scene>" and "Island/<scene>/Grey".
  static std::string TexturePath(int scene, bool grey);
  // How to sample a palette: exact slots, no mipmaps (a piece's coordinate never moves off its slot).
  static constexpr eng::TextureOptions kTextureOptions{false, false, true};

 private:
  Rgba colours_[paint::Count];
};

}  // namespace game
